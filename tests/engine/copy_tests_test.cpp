// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The copy test on a real directory under /tmp, timed by a hand-driven clock
// and, where a case needs it, with chosen calls made to fail.

#include "engine/classic/copy_tests.h"
#include "engine/classic/bench_workspace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/platform/tick_source.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

using test::Call;
using test::FaultyFiles;
using test::ManualTick;
using test::ScratchDir;

class CopyTestFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.made());
        ASSERT_TRUE(m_ws.hasBuffer());
        ASSERT_TRUE(m_ws.makeWorkDirectory(m_scratch.path()).ok());
        m_directory = m_ws.workDirectoryPath();
    }

    // Time passes in the copies: every open moves the clock on by stepMs, so a
    // cycle (two opens) takes 2 × stepMs. The last path opened is kept.
    void clockMovesOnOpen(uint32_t stepMs)
    {
        m_files.before = [this, stepMs](Call call, const std::string& path) {
            if (call != Call::Open) return;
            m_tick.advance(stepMs);
            m_lastOpened = path;
        };
    }

    std::vector<std::string> workDirectoryTree() const { return ScratchDir::treeOf(m_directory); }

    ScratchDir m_scratch;
    SystemFiles m_real;
    FaultyFiles m_files{m_real};
    ManualTick m_tick;
    BenchWorkspace m_ws{m_files, m_tick};
    std::string m_directory;
    std::string m_lastOpened;
};

TEST(CopyFileName, ThreeDigitsAtLeast)
{
    const struct {
        uint32_t number;
        const char* expected;
    } cases[] = {
        {0, "/w/VELMORA.000"},   {1, "/w/VELMORA.001"},     {42, "/w/VELMORA.042"},
        {999, "/w/VELMORA.999"}, {1000, "/w/VELMORA.1000"}, {12345, "/w/VELMORA.12345"},
    };
    for (const auto& c : cases) EXPECT_EQ(copyFileName("/w", c.number), c.expected) << c.number;
    EXPECT_EQ(copyFileName("/w/", 7), "/w/VELMORA.007");
}

TEST(CopyFigures, FormulasKeepTheirWidths)
{
    // Worked example: 1001 × 4096 × 1000 ÷ 10000 = 410009, >> 10 = 400.
    EXPECT_EQ(copyKbPerSec(1001, 2048, 10000), 400u);
    // 2 × file size is formed in 32 bits: 2 × 0x80000800 wraps to 4096.
    EXPECT_EQ(copyKbPerSec(1001, 0x80000800u, 10000), 400u);
    // The product is 64-bit; only the low 32 bits of the figure are kept.
    EXPECT_EQ(copyKbPerSec(1000000, 40u << 20, 1), 2088763392u);
    // Time actually spent may be 0 ms: it divides by 1.
    EXPECT_EQ(copyKbPerSec(1000, 2048, 0), 4000000u);

    EXPECT_EQ(scaledOperations(3000, 10, 10000), 3000u);
    EXPECT_EQ(scaledOperations(3000, 10, 10050), 2985u);
    EXPECT_EQ(scaledOperations(12, 10, 50), 2400u);
    EXPECT_EQ(scaledOperations(0xFFFFFFFFu, 10, 1), 4294957296u);  // low 32 bits
    EXPECT_EQ(scaledOperations(5, 10, 0), 50000u);
}

// 1000 successful cycles, the clock at 10,000 ms when the last one ends; and
// a shorter test across the tick's wrap at 2^32.
TEST_F(CopyTestFixture, WorkedExample)
{
    const struct {
        uint32_t startMs;
        uint32_t seconds;
        uint32_t copies;
        uint32_t operations;
        uint32_t kbPerSec;
        const char* lastCopy;
    } cases[] = {
        {0, 10, 1000, 3000, 400, "VELMORA.1000"},
        {0xFFFFFE00u, 1, 100, 300, 404, "VELMORA.100"},  // (101 × 4096 × 1000 ÷ 1000) >> 10
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startMs);
        m_tick.currentMs = c.startMs;
        clockMovesOnOpen(5);

        const CopyResult result = copyTest(m_ws, 2048, c.seconds);

        EXPECT_EQ(result.copies, c.copies);
        EXPECT_EQ(result.elapsedMs, static_cast<int32_t>(c.seconds * 1000));
        EXPECT_EQ(result.operations, c.operations);
        EXPECT_EQ(result.kbPerSec, c.kbPerSec);
        EXPECT_EQ(m_lastOpened, m_directory + "/" + c.lastCopy);
        EXPECT_FALSE(result.fault.happened()) << result.fault.operation << " " << result.fault.path;
        EXPECT_TRUE(workDirectoryTree().empty());
    }
}

TEST_F(CopyTestFixture, CopiesEveryByteThroughUnbufferedHandles)
{
    const uint32_t fileBytes = 32768;
    PageBuffer pages = m_files.allocatePages(fileBytes);
    unsigned char* buffer = pages.data();
    ASSERT_NE(buffer, nullptr);
    for (uint32_t i = 0; i < fileBytes; ++i) buffer[i] = static_cast<unsigned char>(i * 7 + 3);
    const std::string source = m_directory + "/VELMORA.000";
    const std::string destination = m_directory + "/VELMORA.001";
    ASSERT_TRUE(m_files.writeWholeFileBuffered(source, buffer, fileBytes).ok());
    std::vector<unsigned char> expected(buffer, buffer + fileBytes);
    std::memset(buffer, 0, fileBytes);

    std::vector<Call> calls;
    m_files.before = [&](Call call, const std::string&) { calls.push_back(call); };
    bool cacheBypassed = true;
    TestFault fault;
    EXPECT_TRUE(
        copyOneFile(m_ws, source, destination, buffer, fileBytes, &cacheBypassed, &fault).ok());

    EXPECT_FALSE(fault.happened());
    EXPECT_EQ(calls, (std::vector<Call>{Call::Open, Call::Open, Call::SetCompressionOff, Call::Read,
                                        Call::Write, Call::Flush, Call::Close, Call::Close}));
    std::ifstream copy(destination, std::ios::binary);
    std::vector<unsigned char> copied((std::istreambuf_iterator<char>(copy)),
                                      std::istreambuf_iterator<char>());
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(workDirectoryTree(), (std::vector<std::string>{"VELMORA.000", "VELMORA.001"}));
    EXPECT_TRUE(m_files.deleteFile(source).ok());
    EXPECT_TRUE(m_files.deleteFile(destination).ok());
}

// A copy onto its own source is refused by the exclusive lock and leaves the
// source whole.
TEST_F(CopyTestFixture, CopyOntoItsOwnSourceFailsAndKeepsIt)
{
    const std::string source = m_directory + "/VELMORA.000";
    std::vector<unsigned char> data(2048, 0x5A);
    ASSERT_TRUE(m_files.writeWholeFileBuffered(source, data.data(), data.size()).ok());
    PageBuffer buffer = m_files.allocatePages(2048);
    ASSERT_FALSE(buffer.empty());

    TestFault fault;
    EXPECT_FALSE(copyOneFile(m_ws, source, source, buffer.data(), 2048, nullptr, &fault).ok());

    EXPECT_EQ(fault.operation, "create");
    EXPECT_EQ(fault.path, source);
    EXPECT_EQ(std::filesystem::file_size(source), 2048u);
    EXPECT_TRUE(m_files.deleteFile(source).ok());
}

TEST_F(CopyTestFixture, FallbackToBufferedTransfersIsMarked)
{
    m_files.refuseDirect = true;
    clockMovesOnOpen(100);

    const CopyResult result = copyTest(m_ws, 2048, 1);

    EXPECT_EQ(result.copies, 5u);
    EXPECT_FALSE(result.cacheBypassed);
    EXPECT_TRUE(workDirectoryTree().empty());
}

// The first source cannot be made (nothing made, or a file left by the failed
// write): (0, 0) at once, no copy tried, the clock not read, no file left.
TEST_F(CopyTestFixture, FirstSourceThatCannotBeWrittenEndsTheTestAtOnce)
{
    for (bool leavesAFile : {false, true}) {
        SCOPED_TRACE(leavesAFile);
        m_files.before = [&](Call call, const std::string& path) {
            if (call == Call::WriteWholeFileBuffered && leavesAFile) std::ofstream(path) << "part";
        };
        m_files.fault = [](Call call, const std::string&, int) {
            return call == Call::WriteWholeFileBuffered ? ENOSPC : 0;
        };
        const int readsBefore = m_tick.reads;
        m_files.calls.clear();

        const CopyResult result = copyTest(m_ws, 2048, 10);

        EXPECT_EQ(result.operations, 0u);
        EXPECT_EQ(result.kbPerSec, 0u);
        EXPECT_EQ(m_tick.reads, readsBefore);
        EXPECT_EQ(m_files.calls[Call::Open], 0);
        EXPECT_EQ(result.fault.operation, "write");
        EXPECT_EQ(result.fault.path, m_directory + "/VELMORA.000");
        EXPECT_EQ(result.fault.error.code(), ENOSPC);
        EXPECT_TRUE(workDirectoryTree().empty());
    }
}

size_t openDescriptors()
{
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<size_t>(std::distance(begin(entries), end(entries)));
}

// However the test ends, its copy buffer is unmapped and every file it
// opened is closed.
TEST_F(CopyTestFixture, EveryEndGivesBackTheBufferAndTheFiles)
{
    const struct {
        const char* name;
        bool nameTaken;  // VELMORA.000 is there before the test
        Call call;       // fails with error on its callNumber-th call
        int callNumber;
        int error;
    } cases[] = {
        {"healthy", false, Call::Read, 0, 0},
        {"first source name taken", true, Call::Read, 0, 0},
        {"first source not written", false, Call::WriteWholeFileBuffered, 1, ENOSPC},
        {"copy not created", false, Call::Open, 2, EMFILE},
        {"source not read", false, Call::Read, 1, EIO},
    };
    const std::string planted = m_directory + "/VELMORA.000";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.nameTaken) std::ofstream(planted) << "planted";
        clockMovesOnOpen(5);
        m_files.fault = [&](Call call, const std::string&, int number) {
            return call == c.call && number == c.callNumber ? c.error : 0;
        };
        m_files.calls.clear();
        const size_t descriptorsBefore = openDescriptors();

        const CopyResult result = copyTest(m_ws, 2048, 1);

        EXPECT_EQ(result.fault.happened(), c.nameTaken || c.error != 0);
        EXPECT_EQ(m_files.calls[Call::Allocate], 1);
        EXPECT_EQ(m_files.calls[Call::Free], 1);
        EXPECT_EQ(openDescriptors(), descriptorsBefore);
        std::remove(planted.c_str());
    }
}

TEST_F(CopyTestFixture, CopyBufferThatCannotBeAllocatedEndsTheTestAtOnce)
{
    m_files.fault = [](Call call, const std::string&, int) {
        return call == Call::Allocate ? ENOMEM : 0;
    };

    const CopyResult result = copyTest(m_ws, 2048, 10);

    EXPECT_EQ(result.operations, 0u);
    EXPECT_EQ(result.kbPerSec, 0u);
    EXPECT_EQ(result.fault.error.code(), ENOMEM);
    EXPECT_EQ(m_files.calls[Call::WriteWholeFileBuffered], 0);
    EXPECT_TRUE(workDirectoryTree().empty());
}

// The fifth copy fails at each of its steps in turn. Four copies were made
// (8 operations) and four sources deleted (4): 12 operations over the 50 ms
// actually spent. No later copy is tried and no file is left.
TEST_F(CopyTestFixture, FailedCopyEndsTheCycles)
{
    const struct {
        Call call;
        int callNumber;
        int error;
        const char* operation;
        const char* path;
    } cases[] = {
        {Call::Open, 10, EMFILE, "create", "VELMORA.005"},
        {Call::Read, 5, EIO, "read", "VELMORA.004"},
        {Call::Write, 5, ENOSPC, "write", "VELMORA.005"},
        {Call::Flush, 5, EIO, "write", "VELMORA.005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        m_tick.currentMs = 0;
        m_files.calls.clear();
        clockMovesOnOpen(5);
        m_files.fault = [&](Call call, const std::string&, int number) {
            return call == c.call && number == c.callNumber ? c.error : 0;
        };

        const CopyResult result = copyTest(m_ws, 2048, 10);

        EXPECT_EQ(result.copies, 4u);
        EXPECT_EQ(result.elapsedMs, 50);
        EXPECT_EQ(result.operations, 2400u);
        EXPECT_EQ(result.kbPerSec, 400u);  // (5 × 4096 × 1000 ÷ 50) >> 10
        EXPECT_EQ(m_files.calls[Call::Open], 10);
        EXPECT_EQ(result.fault.operation, c.operation);
        EXPECT_EQ(result.fault.path, m_directory + "/" + c.path);
        EXPECT_EQ(result.fault.error.code(), c.error);
        EXPECT_TRUE(workDirectoryTree().empty());
    }
}

TEST_F(CopyTestFixture, FailingFirstCopyReportsNothingMeasured)
{
    clockMovesOnOpen(5);
    m_files.fault = [](Call call, const std::string&, int) { return call == Call::Read ? EIO : 0; };

    const CopyResult result = copyTest(m_ws, 262144, 10);

    EXPECT_EQ(result.copies, 0u);
    EXPECT_EQ(result.operations, 0u);
    EXPECT_EQ(result.kbPerSec, 0u);
    EXPECT_EQ(result.fault.operation, "read");
    EXPECT_TRUE(workDirectoryTree().empty());
}

// The third deletion fails: the cycles go on, that deletion does not count,
// the file stays and the failure is kept.
TEST_F(CopyTestFixture, FailedDeletionIsNotCounted)
{
    clockMovesOnOpen(5);  // 10 ms a cycle: 100 cycles in one second
    m_files.fault = [](Call call, const std::string&, int number) {
        return call == Call::DeleteFile && number == 3 ? EACCES : 0;
    };

    const CopyResult result = copyTest(m_ws, 2048, 1);

    EXPECT_EQ(result.copies, 100u);
    EXPECT_EQ(result.operations, 299u);
    EXPECT_EQ(result.fault.operation, "delete");
    EXPECT_EQ(result.fault.path, m_directory + "/VELMORA.002");
    EXPECT_EQ(result.fault.error.code(), EACCES);
    EXPECT_EQ(workDirectoryTree(), std::vector<std::string>{"VELMORA.002"});
}

TEST_F(CopyTestFixture, CancelledTestStopsAfterItsCurrentCopyAndCleansUp)
{
    std::atomic<bool> cancel{false};
    m_ws.setCancelFlag(&cancel);
    clockMovesOnOpen(5);
    m_files.fault = [&](Call call, const std::string&, int number) {
        if (call == Call::Write && number == 3) cancel = true;
        return 0;
    };

    const CopyResult result = copyTest(m_ws, 2048, 10);

    EXPECT_EQ(result.copies, 3u);
    EXPECT_EQ(m_files.calls[Call::Open], 6);
    EXPECT_TRUE(workDirectoryTree().empty());
}

TEST_F(CopyTestFixture, NoTimeToRunMeansNoCycle)
{
    const CopyResult result = copyTest(m_ws, 2048, 0);

    EXPECT_EQ(result.copies, 0u);
    EXPECT_EQ(result.operations, 0u);
    EXPECT_EQ(result.kbPerSec, 0u);
    EXPECT_FALSE(result.fault.happened());
    EXPECT_TRUE(workDirectoryTree().empty());
}

// Without a work directory the test must not fall back to a relative name.
TEST(CopyTestWithoutDirectory, WritesNothing)
{
    SystemFiles real;
    FaultyFiles files{real};
    ManualTick tick;
    BenchWorkspace ws{files, tick};

    const CopyResult result = copyTest(ws, 2048, 10);

    EXPECT_EQ(result.operations, 0u);
    EXPECT_TRUE(result.fault.happened());
    EXPECT_EQ(files.calls[Call::WriteWholeFileBuffered], 0);
}

// The real clock on a real directory: one second of copies leaves nothing
// behind and its figures agree with its own counts.
TEST(CopyTestOnRealClock, HealthyTestLeavesTheDirectoryEmpty)
{
    ScratchDir scratch;
    ASSERT_TRUE(scratch.made());
    SystemFiles files;
    SystemTick tick;
    BenchWorkspace ws{files, tick};
    ASSERT_TRUE(ws.makeWorkDirectory(scratch.path()).ok());

    const CopyResult result = copyTest(ws, 2048, 1);

    EXPECT_FALSE(result.fault.happened()) << result.fault.operation << " " << result.fault.path;
    EXPECT_GE(result.copies, 1u);
    EXPECT_GE(result.elapsedMs, 1000);
    EXPECT_LE(result.operations, 3 * result.copies);
    EXPECT_EQ(result.kbPerSec, copyKbPerSec(result.copies + 1, 2048, result.elapsedMs));
    EXPECT_TRUE(ScratchDir::treeOf(ws.workDirectoryPath()).empty());
    EXPECT_TRUE(ws.removeWorkDirectory().ok());
    EXPECT_TRUE(scratch.tree().empty());
}

}  // namespace
}  // namespace velmora
