// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/classic/drive_tests.h"
#include "engine/classic/bench_workspace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/platform/byte_units.h"
#include "engine/platform/error_text.h"
#include "engine/platform/tick_source.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

using test::Call;
using test::FaultyFiles;
using test::ManualTick;
using test::NoDirectFiles;
using test::ScratchDir;

using DriveTest = DriveTestResult (*)(BenchWorkspace&, uint32_t);

// Runs the sequential and random drive tests against a real work file and checks the bytes,
// passes, elapsed time, rate and fault that each one reports. The tests reach the disk through a
// BenchWorkspace whose file layer, FaultyFiles, counts calls and lets hooks fail, shorten or watch
// them, and whose clock moves only when a hook moves it. Hooks and counters are shared state: a
// case sets its hooks, clears the counters its checks rely on, runs one drive test and then
// compares. The last test swaps in the real clock and checks that the directory is left as it was.
struct Named {
    const char* name;
    DriveTest run;
};
// The tests that repeat passes until enough time has gone by. The sequential write is left out
// because it makes a single pass however short that is.
const Named kTimedTests[] = {
    {"sequential read", seqReadTest},
    {"random read", randomReadTest},
    {"random write", randomWriteTest},
};
// The order matters: the read-test loops below take element 0 as the random read.
const Named kRandomTests[] = {{"random read", randomReadTest}, {"random write", randomWriteTest}};

uint64_t sizeOfPath(const std::string& path)
{
    struct stat st {};
    // A path that cannot be read gives 0, the same as an empty file, so a caller expecting a size
    // sees a mismatch rather than an error.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every blockBytes-long piece of the file equals the buffer's first blockBytes.
bool fileRepeatsBuffer(const std::string& path, const unsigned char* buffer, uint64_t blockBytes)
{
    std::string data = readAll(path);
    // An empty file would pass the loop without a single comparison, so it counts as a mismatch.
    // The remainder check keeps memcmp from reading past the end of the data on a last, shorter
    // piece.
    if (data.empty() || data.size() % blockBytes != 0) return false;
    for (uint64_t at = 0; at < data.size(); at += blockBytes)
        if (std::memcmp(data.data() + at, buffer, blockBytes) != 0) return false;
    return true;
}

// A workspace with its directory and empty work file in a scratch directory,
// on the real file layer behind FaultyFiles and a clock moved by hand.
class DriveTestsTest : public ::testing::Test {
protected:
    // The declaration order is needed: m_files wraps m_real, and m_ws is built on m_files and
    // m_tick. Members are destroyed in reverse, so the workspace goes before the things it refers
    // to.
    ScratchDir m_root;
    SystemFiles m_real;
    FaultyFiles m_files{m_real};
    ManualTick m_tick{1000};
    BenchWorkspace m_ws{m_files, m_tick};

    void SetUp() override
    {
        ASSERT_TRUE(m_ws.makeWorkDirectory(m_root.path()).ok());
        ASSERT_TRUE(m_ws.makeWorkFileName().ok());
        ASSERT_TRUE(m_ws.createWorkFile().ok());
        // The set-up made calls of its own. Clearing the counts lets a test speak of the first
        // open or the second write and mean its own.
        m_files.calls.clear();
        m_tick.reads = 0;
    }
    void TearDown() override
    {
        // A fault left in place could also fail the delete below and leave files behind, so the
        // hooks go before the clean-up.
        m_files.fault = nullptr;  // hooks may point at the test's locals
        m_files.before = nullptr;
        m_files.beforeTransfer = nullptr;
        m_files.transferLimitBytes = nullptr;
        m_tick.onRead = nullptr;
        // The flag is a local of the test that set it and is gone by now.
        m_ws.setCancelFlag(nullptr);
        (void)m_ws.deleteWorkFile();  // a test may have left no file; the tree tells
        (void)m_ws.removeWorkDirectory();
        EXPECT_TRUE(m_root.tree().empty()) << "the test left files behind";
    }

    // Every reading after the start tick comes passMs later than the one before.
    void eachPassTakes(uint32_t passMs)
    {
        // The hook runs after reads is counted up and before the value is returned, so reading 1
        // is the start tick and stays put. With 200 ms from 1000 the readings are 1000, 1200, 1400
        // and 1600. If reads was not cleared first, the start tick moves too, but the differences
        // between readings stay the same.
        m_tick.onRead = [passMs](ManualTick& t) {
            if (t.reads > 1) t.currentMs += passMs;
        };
    }
    void failCall(Call failing, int error, int callNumber = 0)
    {
        // Call numbers start at 1 for each kind of call, counted since calls was last cleared. A
        // callNumber of 0 fails each call of that kind, and a returned 0 lets the call through.
        m_files.fault = [=](Call call, const std::string&, int number) {
            return call == failing && (callNumber == 0 || number == callNumber) ? error : 0;
        };
    }
    void recordTransferOffsets()
    {
        m_offsets.clear();
        // Notes where the handle stands before each transfer and insists on the random block size.
        // It therefore has to be installed after any sequential write that prepares the file,
        // since that one moves 1 MiB at a time.
        m_files.beforeTransfer = [this](Call, const FileHandle& f, uint32_t countBytes) {
            m_offsets.push_back(f.positionBytes());
            EXPECT_EQ(countBytes, kRandomBlockBytes);
        };
    }
    std::vector<uint64_t> m_offsets;
};

TEST(KbPerSecTest, DividesByElapsedPlusOne)
{
    struct Case {
        uint64_t totalBytes;
        int32_t elapsedMs;
        uint64_t kbPerSec;
    };
    // The rate is bytes times 1000, divided by elapsed + 1, then shifted right by 10. For 100 MiB
    // in 999 ms that is 104,857,600,000 / 1000 = 104,857,600, and >> 10 gives 102,400. Multiplying
    // first needs 64 bits, and a divisor of zero or less has to give 0.
    const Case cases[] = {
        {100 * kMiB, 999, 102'400},
        {kMiB, 0, 1'024'000},  // ended within the tick of its start
        {kMiB, 600, 1'703},    // 1,048,576,000 / 601 >> 10
        {0, 250, 0},
        {kMiB, -1, 0},  // a tick that ran back: no division by zero
        {kMiB, -600, 0},
        {kMiB, INT32_MAX, 0},                  // elapsed + 1 wraps negative in 32 bits
        {2000 * kMiB * 40, 500, 163'512'974},  // no overflow at the largest size
    };
    for (const Case& c : cases)
        EXPECT_EQ(kbPerSec(c.totalBytes, c.elapsedMs), c.kbPerSec)
            << c.totalBytes << " bytes in " << c.elapsedMs << " ms";
}

TEST_F(DriveTestsTest, SequentialWriteMakesOnePassAndDividesByElapsedPlusOne)
{
    struct Case {
        uint32_t sizeMb;
        uint32_t takesMs;
        uint64_t kbPerSec;
    };
    // The 4 MiB case ends in the tick it began: 4,194,304,000 / 1 >> 10 = 4,096,000.
    const Case cases[] = {{4, 0, 4'096'000}, {100, 999, 102'400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeMb);
        m_tick.reads = 0;
        m_files.calls.clear();
        m_tick.onRead = [&](ManualTick& t) {
            // Only the second reading moves the clock, so a third one would not change the elapsed
            // time; the count of readings below is what catches it.
            if (t.reads == 2) t.currentMs += c.takesMs;
        };
        DriveTestResult r = seqWriteTest(m_ws, c.sizeMb);
        EXPECT_EQ(r.kbPerSec, c.kbPerSec);
        EXPECT_EQ(r.bytes, c.sizeMb * kMiB);
        EXPECT_EQ(r.elapsedMs, static_cast<int32_t>(c.takesMs));
        EXPECT_EQ(r.passes, 1u);
        EXPECT_EQ(m_tick.reads, 2);
        // One write per MiB: the whole buffer goes out each time, which is also why the file is
        // compared in 1 MiB pieces.
        EXPECT_EQ(m_files.calls[Call::Write], static_cast<int>(c.sizeMb));
        EXPECT_EQ(m_files.calls[Call::Flush], 0) << "the sequential write has no flush";
        EXPECT_TRUE(r.cacheBypassed);
        EXPECT_FALSE(r.fault.happened());
        EXPECT_EQ(sizeOfPath(m_ws.workFilePath()), c.sizeMb * kMiB);
        EXPECT_TRUE(fileRepeatsBuffer(m_ws.workFilePath(), m_ws.buffer(), kMiB));
    }
}

TEST_F(DriveTestsTest, TimedTestWhoseFirstPassTakes600MsMakesOnePass)
{
    // The first test starts on the empty work file from SetUp. The sequential read has to fill it
    // first, and that fill must not show in the time or in the two clock readings.
    for (const Named& t : kTimedTests) {
        SCOPED_TRACE(t.name);
        m_tick.reads = 0;
        eachPassTakes(600);
        DriveTestResult r = t.run(m_ws, 1);
        EXPECT_EQ(r.passes, 1u);
        EXPECT_EQ(r.elapsedMs, 600);
        EXPECT_EQ(r.bytes, kMiB);
        EXPECT_EQ(r.kbPerSec, 1'703u);
        EXPECT_EQ(m_tick.reads, 2);
        EXPECT_FALSE(r.fault.happened()) << r.fault.operation;
    }
}

TEST_F(DriveTestsTest, TimedTestsRepeatWholePassesUntil500MsAlsoAcrossTheWrap)
{
    // The second start lies 256 ms before the 32-bit tick wraps. The readings are then 0xFFFFFF00,
    // 0xFFFFFFC8, 144 and 344, and only an unsigned difference still gives 600.
    for (uint32_t startMs : {1000u, 0xFFFFFF00u}) {
        for (const Named& t : kTimedTests) {
            SCOPED_TRACE(std::string(t.name) + " from " + std::to_string(startMs));
            m_tick.currentMs = startMs;
            m_tick.reads = 0;
            m_files.calls.clear();
            eachPassTakes(200);
            DriveTestResult r = t.run(m_ws, 2);
            // After passes of 200 ms the elapsed time is 200, 400 and then 600. A pass is not cut
            // short at 500, so the third one is completed and counted.
            EXPECT_EQ(r.passes, 3u);
            EXPECT_EQ(r.elapsedMs, 600);
            EXPECT_EQ(r.bytes, 3 * 2 * kMiB);
            EXPECT_EQ(r.kbPerSec, kbPerSec(6 * kMiB, 600));
        }
    }
}

TEST_F(DriveTestsTest, RandomPassAlternatesFromTheFrontAndTheBack)
{
    // 1 MiB is 16 blocks of 65,536 bytes. Even transfers count up from block 0 and odd ones down
    // from block 15 (15 * 65,536 = 983,040), meeting at blocks 7 and 8, so each block is visited
    // once.
    const std::vector<uint64_t> expected = {
        0,      983040, 65536,  917504, 131072, 851968, 196608, 786432,
        262144, 720896, 327680, 655360, 393216, 589824, 458752, 524288,
    };
    for (const Named& t : kRandomTests) {
        SCOPED_TRACE(t.name);
        // The recorder of the previous round would reject the 1 MiB writes of the preparation
        // below.
        m_files.beforeTransfer = nullptr;
        ASSERT_EQ(seqWriteTest(m_ws, 1).bytes, kMiB);  // the random read finds a full file
        // 600 ms ends the test after one pass, so the recorded offsets are those of a single pass.
        eachPassTakes(600);
        recordTransferOffsets();
        DriveTestResult r = t.run(m_ws, 1);
        EXPECT_EQ(m_offsets, expected);
        EXPECT_EQ(r.bytes, kMiB);
    }
}

TEST_F(DriveTestsTest, LargestSizeKeepsItsOffsetsIn64Bits)
{
    // A sparse 2000 MiB file whose reads move nothing: only the offsets matter.
    ASSERT_EQ(::truncate(m_ws.workFilePath().c_str(), 2000 * kMiB), 0);
    // A read that moves nothing is no failure to the random read: it goes on to the next block,
    // and the byte total stays 0. The file already has its full size, so no fill is started.
    m_files.transferLimitBytes = [](Call, uint32_t) { return 0u; };
    eachPassTakes(600);
    recordTransferOffsets();
    DriveTestResult r = randomReadTest(m_ws, 2000);
    // 2000 MiB hold 32,000 blocks of 64 KiB. The first jump to the back goes to 31,999 * 65,536 =
    // 2,097,086,464, and the last transfer to block 16,000.
    ASSERT_EQ(m_offsets.size(), 2u * 16'000);
    EXPECT_EQ(m_offsets[0], 0u);
    EXPECT_EQ(m_offsets[1], 2'097'086'464u);
    EXPECT_EQ(m_offsets[2], 65'536u);
    EXPECT_EQ(m_offsets[3], 2'097'020'928u);
    EXPECT_EQ(m_offsets[31'998], 1'048'510'464u);
    EXPECT_EQ(m_offsets[31'999], 1'048'576'000u);
    EXPECT_EQ(r.bytes, 0u);
}

// A test whose work file cannot be opened has nothing to time: it ends at once.
TEST_F(DriveTestsTest, UnopenableWorkFileGivesZeroAndEndsTheTestAtOnce)
{
    struct Case {
        const char* name;
        DriveTest run;
        const char* operation;
    };
    // The random write reports "create" because it deletes the work file and makes a new one,
    // while the others open the one that is there.
    const Case cases[] = {
        {"sequential write", seqWriteTest, "open"},
        {"sequential read", seqReadTest, "open"},
        {"random read", randomReadTest, "open"},
        {"random write", randomWriteTest, "create"},
    };
    // No call number is given, so the open made by a read test's fill fails as well as the test's
    // own.
    failCall(Call::Open, EACCES);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_files.calls.clear();
        m_tick.reads = 0;
        m_tick.onRead = [](ManualTick& t) { t.currentMs += 100; };
        DriveTestResult r = c.run(m_ws, 2);
        EXPECT_EQ(r.kbPerSec, 0u);
        EXPECT_EQ(r.bytes, 0u);
        EXPECT_EQ(r.passes, 0u);
        EXPECT_EQ(r.elapsedMs, 0);
        // The start tick is taken only after the file is open, which is why the moving clock
        // leaves elapsedMs at 0.
        EXPECT_EQ(m_tick.reads, 0);
        EXPECT_EQ(m_files.calls[Call::Read] + m_files.calls[Call::Write], 0);
        EXPECT_EQ(r.fault.operation, c.operation);
        EXPECT_EQ(r.fault.path, m_ws.workFilePath());
        EXPECT_EQ(r.fault.error.code(), EACCES);
    }
}

bool isTransfer(Call call)
{
    // Flushes and changes of the file's length count too, since they also put work on the drive.
    // Opening and deleting do not.
    return call == Call::Read || call == Call::Write || call == Call::Flush ||
           call == Call::SetEndOfFile;
}

// A failing drive is not hammered: the first failed transfer ends the test,
// and what was moved until then is what it reports. Passes take 200 ms each.
TEST_F(DriveTestsTest, FirstFailedTransferEndsTheTest)
{
    constexpr uint64_t kBlock = kRandomBlockBytes;
    struct Case {
        const char* name;
        DriveTest run;
        Call failing;
        int callNumber;  // of the failing kind, counted from the test's start
        const char* operation;
        uint64_t bytes;
        uint32_t passes;
        int32_t elapsedMs;
    };
    // At 2 MiB a sequential pass is 2 transfers and a random one is 32. Random read call 35 is
    // therefore the third of the second pass: 34 blocks moved, 1 whole pass. The pass that fails
    // still ends with a clock reading, which gives 400 ms there and 200 ms for a failure in the
    // first pass.
    const Case cases[] = {
        {"sequential write", seqWriteTest, Call::Write, 1, "write", 0, 0, 200},
        {"sequential write", seqWriteTest, Call::Write, 2, "write", kMiB, 0, 200},
        {"sequential read", seqReadTest, Call::Read, 1, "read", 0, 0, 200},
        {"sequential read, second pass", seqReadTest, Call::Read, 4, "read", 3 * kMiB, 1, 400},
        {"random read", randomReadTest, Call::Read, 1, "read", 0, 0, 200},
        {"random read, second pass", randomReadTest, Call::Read, 35, "read", 34 * kBlock, 1, 400},
        {"random write", randomWriteTest, Call::Write, 1, "write", 0, 0, 200},
        {"random write, second pass", randomWriteTest, Call::Write, 40, "write", 39 * kBlock, 1,
         400},
        // Before the start tick: nothing is timed.
        {"random write extend", randomWriteTest, Call::SetEndOfFile, 1, "extend", 0, 0, 0},
        {"random write first flush", randomWriteTest, Call::Flush, 1, "flush", 0, 0, 0},
        // The flush that ends the first pass: the pass does not count.
        {"random write pass flush", randomWriteTest, Call::Flush, 2, "flush", 2 * kMiB, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", call " + std::to_string(c.callNumber));
        // The last case's fault would otherwise hit the write that prepares this one.
        m_files.fault = nullptr;
        m_files.before = nullptr;
        m_tick.onRead = nullptr;
        ASSERT_EQ(seqWriteTest(m_ws, 2).bytes, 2 * kMiB);  // a full work file
        // The preparation made writes too, and callNumber has to count from the start of the test
        // under check.
        m_files.calls.clear();
        bool failed = false;
        int transfersAfter = 0;
        m_files.before = [&](Call call, const std::string&) {
            // Relies on this hook running ahead of the fault hook for the same call. The failing
            // call then still sees failed as false and does not count itself.
            if (failed && isTransfer(call)) ++transfersAfter;
        };
        m_files.fault = [&](Call call, const std::string&, int number) {
            if (call != c.failing || number != c.callNumber) return 0;
            failed = true;
            return EIO;
        };
        m_tick.reads = 0;
        eachPassTakes(200);
        DriveTestResult r = c.run(m_ws, 2);
        EXPECT_TRUE(failed);
        EXPECT_EQ(transfersAfter, 0) << "the test went on after the failure";
        EXPECT_EQ(m_files.calls[c.failing], c.callNumber);
        EXPECT_EQ(r.bytes, c.bytes);
        EXPECT_EQ(r.passes, c.passes);
        EXPECT_EQ(r.elapsedMs, c.elapsedMs);
        EXPECT_EQ(r.kbPerSec, kbPerSec(c.bytes, c.elapsedMs));
        EXPECT_EQ(r.fault.operation, c.operation);
        EXPECT_EQ(r.fault.path, m_ws.workFilePath());
        EXPECT_EQ(r.fault.error.code(), EIO);
    }
}

TEST_F(DriveTestsTest, ReadTestsWriteAShortFileUpToSizeBeforeTheirStartTick)
{
    // These are the two tests that need existing data. The random write makes its own file and so
    // has nothing to fill.
    for (const Named& t : {Named{"sequential read", seqReadTest}, kRandomTests[0]}) {
        SCOPED_TRACE(t.name);
        (void)m_ws.deleteWorkFile();
        ASSERT_TRUE(m_ws.createWorkFile().ok());
        // The reads overwrite the buffer, so compare with its bytes as they were.
        const std::vector<unsigned char> data(m_ws.buffer(), m_ws.buffer() + kBufferBytes);
        std::vector<int> ticksReadAtWrites;
        m_files.before = [&](Call call, const std::string&) {
            if (call == Call::Write) ticksReadAtWrites.push_back(m_tick.reads);
        };
        m_tick.reads = 0;
        eachPassTakes(600);
        DriveTestResult r = t.run(m_ws, 3);
        // Three writes of 1 MiB, each made while the clock had not been read yet, so the fill
        // stays out of the measured time.
        EXPECT_EQ(ticksReadAtWrites, std::vector<int>(3, 0));
        EXPECT_EQ(r.bytes, 3 * kMiB) << "one pass reads the whole test size";
        EXPECT_EQ(sizeOfPath(m_ws.workFilePath()), 3 * kMiB);
        EXPECT_TRUE(fileRepeatsBuffer(m_ws.workFilePath(), data.data(), kMiB));

        // A file at least as long as the test size is read as it is.
        ticksReadAtWrites.clear();
        // A 2 MiB test on the 3 MiB file must neither write to it nor cut it down.
        t.run(m_ws, 2);
        EXPECT_TRUE(ticksReadAtWrites.empty());
        EXPECT_EQ(sizeOfPath(m_ws.workFilePath()), 3 * kMiB);
        m_files.before = nullptr;
    }
}

// A fill that cannot go on reports the error of its own write: a write that
// did nothing is EIO, whatever failed earlier elsewhere.
TEST_F(DriveTestsTest, FillThatCannotGoOnReportsItsOwnWritesError)
{
    struct Case {
        const char* name;
        int failingWriteError;  // 0: the write succeeds with nothing done
        int error;
    };
    const Case cases[] = {
        {"write that does nothing", 0, EIO},
        {"write that fails", ENOSPC, ENOSPC},
    };
    for (const Named& t : {Named{"sequential read", seqReadTest}, kRandomTests[0]}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(t.name) + ", " + c.name);
            (void)m_ws.deleteWorkFile();
            ASSERT_TRUE(m_ws.createWorkFile().ok());
            // An earlier failure elsewhere is not the fill's to report.
            EXPECT_EQ(m_files.deleteFile(m_root.path() + "/missing").code(), ENOENT);
            m_files.calls.clear();
            // An error code makes the first write fail outright. With 0 the write reports success
            // but moves no bytes, so the fill has to notice the lack of progress itself and report
            // EIO.
            if (c.failingWriteError) {
                failCall(Call::Write, c.failingWriteError, 1);
            } else {
                m_files.transferLimitBytes = [](Call call, uint32_t countBytes) {
                    return call == Call::Write ? 0u : countBytes;
                };
            }
            eachPassTakes(600);
            DriveTestResult r = t.run(m_ws, 2);
            // The next round deletes and creates the work file, and the checks below need no
            // hooks.
            m_files.fault = nullptr;
            m_files.transferLimitBytes = nullptr;
            EXPECT_EQ(m_files.calls[Call::Write], 1) << "the fill stops at its first failure";
            EXPECT_EQ(m_files.calls[Call::Flush], 0);
            EXPECT_EQ(m_files.calls[Call::Read], 0) << "no figure from a short file";
            EXPECT_EQ(m_tick.reads, 0);
            EXPECT_EQ(r.bytes, 0u);
            EXPECT_EQ(r.passes, 0u);
            EXPECT_EQ(r.fault.operation, "fill");
            EXPECT_EQ(r.fault.path, m_ws.workFilePath());
            EXPECT_EQ(r.fault.error.code(), c.error);
        }
    }
}

// A read test measures the size it was asked for or says why it did not: a
// fill that cannot learn the file's size, or a file shorter than the test size
// by the time the test opens it, fails the test before its start tick.
TEST_F(DriveTestsTest, ReadTestsDoNotMeasureAShortFile)
{
    struct Case {
        const char* name;
        Call failing;  // with EROFS; Open: the file is cut to 1 MiB before it
        const char* operation;
        int error;
    };
    const Case cases[] = {
        {"fill cannot size the file", Call::SizeOf, "fill", EROFS},
        {"file cut after the fill", Call::Open, "read", EIO},
    };
    for (const Named& t : {Named{"sequential read", seqReadTest}, kRandomTests[0]}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(t.name) + ", " + c.name);
            (void)m_ws.deleteWorkFile();
            ASSERT_TRUE(m_ws.createWorkFile().ok());
            m_files.calls.clear();
            const std::string path = m_ws.workFilePath();
            m_files.before = [&](Call call, const std::string&) {
                // The first open belongs to the fill, the second to the test itself. Cutting the
                // file here leaves it at 1 MiB after the fill had brought it to 2, so the size has
                // to be checked again once the file is open.
                if (c.failing == Call::Open && call == Call::Open && m_files.calls[call] == 2) {
                    // ASSERT_EQ inside a lambda leaves only the lambda, which must return void for
                    // it to compile.
                    ASSERT_EQ(::truncate(path.c_str(), kMiB), 0);  // someone else shrank it
                }
            };
            m_files.fault = [&](Call call, const std::string&, int number) {
                // Only the first size query fails, and that is the one the fill makes.
                return c.failing == Call::SizeOf && call == Call::SizeOf && number == 1 ? EROFS : 0;
            };
            m_tick.reads = 0;
            eachPassTakes(600);
            DriveTestResult r = t.run(m_ws, 2);
            m_files.before = nullptr;
            m_files.fault = nullptr;
            EXPECT_EQ(m_files.calls[Call::Read], 0);
            EXPECT_EQ(m_tick.reads, 0);
            EXPECT_EQ(r.bytes, 0u);
            EXPECT_EQ(r.passes, 0u);
            EXPECT_EQ(r.fault.operation, c.operation);
            EXPECT_EQ(r.fault.path, m_ws.workFilePath());
            EXPECT_EQ(r.fault.error.code(), c.error);
        }
    }
}

// Random Read only reads: it runs on a file system remounted read-only.
TEST_F(DriveTestsTest, RandomReadReadsThroughAReadOnlyHandle)
{
    ASSERT_EQ(seqWriteTest(m_ws, 1).bytes, kMiB);
    std::vector<int> modes;
    m_files.beforeTransfer = [&](Call call, const FileHandle& f, uint32_t) {
        // Asks the kernel for the access mode of the open descriptor, so the check does not depend
        // on what the handle says of itself.
        if (call == Call::Read) modes.push_back(fcntl(f.fd(), F_GETFL) & O_ACCMODE);
    };
    eachPassTakes(600);
    DriveTestResult r = randomReadTest(m_ws, 1);
    EXPECT_FALSE(r.fault.happened()) << r.fault.operation;
    // One pass over 1 MiB makes 16 reads, so this checks their number as well as their mode.
    EXPECT_EQ(modes, std::vector<int>(16, O_RDONLY));
}

TEST_F(DriveTestsTest, RandomWriteRecreatesExtendsBeforeTimingAndFlushesEachPass)
{
    // The file starts longer than the 1 MiB test size. Ending at exactly 1 MiB shows that it was
    // made anew and not just overwritten.
    ASSERT_EQ(seqWriteTest(m_ws, 3).bytes, 3 * kMiB);
    std::vector<std::pair<Call, int>> events;  // with the tick readings made so far
    m_files.before = [&](Call call, const std::string&) {
        if (call == Call::SetEndOfFile || call == Call::Flush || call == Call::DeleteFile ||
            call == Call::Open)
            events.emplace_back(call, m_tick.reads);
    };
    m_tick.reads = 0;
    eachPassTakes(200);
    DriveTestResult r = randomWriteTest(m_ws, 1);
    // The number is how many clock readings came before the event. Deleting, creating, extending
    // and the first flush come before the start tick. Each later flush comes before the reading
    // that ends its pass, so its time counts as part of the pass.
    const std::vector<std::pair<Call, int>> expected = {
        {Call::DeleteFile, 0}, {Call::Open, 0},  {Call::SetEndOfFile, 0}, {Call::Flush, 0},
        {Call::Flush, 1},      {Call::Flush, 2}, {Call::Flush, 3},
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(r.passes, 3u);
    EXPECT_EQ(sizeOfPath(m_ws.workFilePath()), kMiB);
    // Each block is written from the start of the buffer, so the file repeats its first 64 KiB,
    // not the whole buffer.
    EXPECT_TRUE(fileRepeatsBuffer(m_ws.workFilePath(), m_ws.buffer(), kRandomBlockBytes));
}

TEST_F(DriveTestsTest, WorkFileHeldOpenElsewhereCannotBeOpened)
{
    // Taken through m_real, so the holder is not seen by the hooks or the counters. Even a handle
    // that only reads is enough to keep the test out.
    FileHandle held =
        m_real.open(m_ws.workFilePath(), Access::Read, Disposition::OpenExisting, true);
    ASSERT_TRUE(held.valid());
    eachPassTakes(600);
    DriveTestResult r = seqReadTest(m_ws, 1);
    held.close();
    EXPECT_EQ(r.bytes, 0u);
    EXPECT_EQ(r.fault.operation, "open");
    EXPECT_EQ(r.fault.error.code(), EBUSY);
}

TEST_F(DriveTestsTest, CancelEndsEveryTestAtTheNextTransfer)
{
    const Named all[] = {
        {"sequential write", seqWriteTest}, kTimedTests[0], kTimedTests[1], kTimedTests[2]};
    for (const Named& t : all) {
        SCOPED_TRACE(t.name);
        // Done before the cancel flag is set, and with 8 MiB even the sequential tests have 8
        // transfers to make, so stopping after 3 can only come from the flag.
        ASSERT_EQ(seqWriteTest(m_ws, 8).bytes, 8 * kMiB);  // the read tests find a full file
        std::atomic<bool> cancel{false};
        m_ws.setCancelFlag(&cancel);
        int transfers = 0;
        m_files.beforeTransfer = [&](Call, const FileHandle&, uint32_t) {
            // The flag goes up just before the third transfer. That one is still carried out, and
            // a fourth would show that the flag was not looked at between transfers.
            if (++transfers == 3) cancel = true;
        };
        m_tick.onRead = nullptr;  // a frozen clock: only the cancel can end the timed tests
        t.run(m_ws, 8);
        EXPECT_EQ(transfers, 3);
        // The next round's sequential write must run to its end, and the flag itself goes out of
        // scope here.
        m_ws.setCancelFlag(nullptr);
        m_files.beforeTransfer = nullptr;
    }
}

TEST_F(DriveTestsTest, BufferedFallbackMarksEveryTestCacheNotBypassed)
{
    NoDirectFiles noDirect;
    ManualTick clock;
    // Each reading comes 300 ms after the last, so the timed tests make two passes. This is why
    // the bytes are checked only for a lower bound.
    clock.onRead = [](ManualTick& t) { t.currentMs += 300; };
    BenchWorkspace other(noDirect, clock);
    ASSERT_TRUE(other.makeWorkDirectory(m_root.path()).ok());
    ASSERT_TRUE(other.makeWorkFileName().ok());
    ASSERT_TRUE(other.createWorkFile().ok());
    for (DriveTest run : {seqWriteTest, seqReadTest, randomReadTest, randomWriteTest}) {
        DriveTestResult r = run(other, 2);
        EXPECT_FALSE(r.cacheBypassed);
        EXPECT_GE(r.bytes, 2 * kMiB);
        EXPECT_FALSE(r.fault.happened()) << r.fault.operation;
    }
    EXPECT_GT(noDirect.refusedOpens, 0);
    // The directory has to be empty before it can be removed, and TearDown expects nothing of this
    // second workspace in the shared root.
    EXPECT_TRUE(other.deleteWorkFile().ok());
    EXPECT_TRUE(other.removeWorkDirectory().ok());
}

TEST(DriveTestsNoBufferTest, TestsWithoutTheBufferTouchNothing)
{
    SystemFiles real;
    FaultyFiles files{real};
    // Set before the workspace exists, so the allocation of its buffer is caught.
    files.fault = [](Call call, const std::string&, int) {
        return call == Call::Allocate ? ENOMEM : 0;
    };
    ManualTick tick;
    BenchWorkspace ws(files, tick);
    for (DriveTest run : {seqWriteTest, seqReadTest, randomReadTest, randomWriteTest}) {
        DriveTestResult r = run(ws, 1);
        EXPECT_EQ(r.kbPerSec, 0u);
        EXPECT_EQ(r.fault.error.code(), ENOMEM);
    }
    // The random write must look for the buffer before it deletes the old work file; otherwise it
    // would destroy the file and have nothing to write.
    EXPECT_EQ(files.calls[Call::Open] + files.calls[Call::DeleteFile], 0);
    EXPECT_EQ(tick.reads, 0);
}

// A whole drive-test run on ext4 with the real clock: every transfer bypasses
// the cache, and afterwards the directory holds what it held before.
TEST(DriveTestsRealTest, RunOnExt4UsesODirectAndLeavesTheDirectoryAsItWas)
{
    ScratchDir drive;
    std::ofstream(drive.path() + "/notes.txt") << "the user's file";
    ::mkdir((drive.path() + "/photos").c_str(), 0755);
    const auto before = drive.tree();

    SystemFiles real;
    FaultyFiles files{real};
    SystemTick tick;
    int bufferedTransfers = 0;
    files.beforeTransfer = [&](Call, const FileHandle& f, uint32_t) {
        // Looks at the descriptor's own flags for each transfer, as a check on cacheBypassed that
        // is independent of the result. The scratch directory has to lie on a file system that
        // accepts O_DIRECT.
        if ((fcntl(f.fd(), F_GETFL) & O_DIRECT) == 0) ++bufferedTransfers;
    };
    {
        BenchWorkspace ws(files, tick);
        ASSERT_TRUE(ws.makeWorkDirectory(drive.path()).ok());
        ASSERT_TRUE(ws.makeWorkFileName().ok());
        ASSERT_TRUE(ws.createWorkFile().ok());
        // The sequential write comes first and leaves a full 8 MiB file for the two read tests.
        // The random write replaces that file, so it comes last.
        const Named run[] = {{"sequential write", seqWriteTest},
                             {"sequential read", seqReadTest},
                             kRandomTests[0],
                             kRandomTests[1]};
        for (const Named& t : run) {
            SCOPED_TRACE(t.name);
            DriveTestResult r = t.run(ws, 8);
            EXPECT_GT(r.kbPerSec, 0u);
            EXPECT_GE(r.bytes, 8 * kMiB);
            EXPECT_TRUE(r.cacheBypassed);
            EXPECT_FALSE(r.fault.happened())
                << r.fault.operation << ": " << errorText(r.fault.error.code());
            // The sequential write has no minimum time: on a fast drive its one pass may end
            // sooner.
            if (t.run != seqWriteTest) {
                EXPECT_GE(r.elapsedMs, kMinTimedMs);
            }
        }
        EXPECT_EQ(ws.deleteWorkFile().code(), 0);
        EXPECT_EQ(ws.removeWorkDirectory().code(), 0);
    }
    EXPECT_EQ(bufferedTransfers, 0);
    EXPECT_EQ(drive.tree(), before);
    std::ifstream notes(drive.path() + "/notes.txt");
    std::string text;
    std::getline(notes, text);
    EXPECT_EQ(text, "the user's file");
}

}  // namespace
}  // namespace velmora
