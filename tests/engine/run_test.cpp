// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Whole runs on an in-memory host, in a real directory under /tmp, timed by a
// hand-driven clock (and once by the real one).

#include "engine/classic/classic_run.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <vector>

#include "engine/platform/tick_source.h"
#include "tests/support/fakes.h"
#include "tests/support/local_disk_stack.h"
#include "tests/support/memory_host.h"
#include "tests/support/pipe_inhibitor.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

using test::Call;
using test::FaultyFiles;
using test::ManualTick;
using test::MemoryHost;
using test::ScratchDir;
using Log = std::vector<std::string>;

// regex_match needs the whole path to fit, so the copy files, such as VELMORA.001, are not taken
// for the work file.
const std::regex kWorkFileName(R"(.*/TRUSKEL\.[0-9A-F]{8}/VELMORA\.[0-9A-F]{8}$)");

// Write 100, Read 120, Random Read 30, Random Write 25; copies 180, 150, 60, 9.
void setWorkedExampleValues(MemoryHost& host)
{
    // Chosen so that the composites can be worked out by hand. The drive values add up to 275 and
    // (275 + 1) / 4 is 69; the copy values to 399 and (399 + 1) / 4 is 100; all eight to 674 and
    // (674 + 1) / 8 is 84, rounded down.
    host.values = {{kScoreWrite, 100},      {kScoreRead, 120},  {kScoreRandomRead, 30},
                   {kScoreRandomWrite, 25}, {kScore2K, 180},    {kScore32K, 150},
                   {kScore256K, 60},        {kScoreVariable, 9}};
}

// Runs the whole benchmark against a host in memory, a file layer that can fail on demand and a
// clock moved by hand. A test sets host, files and tick up, calls Run() and then compares the
// host's log and values, the outcome and what is left in the directory. env is built from files,
// tick and cancel, so these have to stay declared above it.
class RunFixture : public ::testing::Test {
public:  // the case tables set the fixture up through a reference
    void SetUp() override
    {
        // A failed ASSERT in SetUp() keeps the test body from running, so no run starts without
        // its directory.
        ASSERT_TRUE(scratch.made());
        host.driveRoot = scratch.path();
        host.copySizeBytes = 1u << 20;
        // Every reading of the clock is 100 ms later: the timed tests end after
        // a few passes and a one-second copy test after a few cycles.
        tick.onRead = [](ManualTick& t) { t.advance(100); };
    }

    // Takes request and settings from the host at the moment of the call, so changes to the host
    // have to come before it. It resets nothing: a test that runs several times has to clear the
    // log, the hooks and the cancel flag itself.
    RunOutcome Run(uint32_t mask)
    {
        return runBenchmark(host, host.request(), host.settings(mask), env);
    }

    std::vector<std::string> messagesOf(const RunOutcome& outcome) const
    {
        std::vector<std::string> messages;
        for (const RunFailure& failure : outcome.failures) messages.push_back(failure.message);
        return messages;
    }

    ScratchDir scratch;
    SystemFiles real;
    FaultyFiles files{real};
    ManualTick tick;
    // The run gets a pointer to this flag, so a hook that sets it in the middle of a file
    // operation reaches the run while it is under way.
    std::atomic<bool> cancel{false};
    // The 1 is the length of a copy test in seconds, copySeconds; one test raises it to 10.
    // test::localDiskStack takes the place of looking up the real storage, so the cache verdicts
    // do not depend on the drive under /tmp.
    RunEnvironment env{{files, tick, &cancel, test::localDiskStack}, 1, classicTests()};
    MemoryHost host;
};

// The order of a run: controls off, drive tests, DISK, the units read once, copy tests, COPY, ALL,
// controls on. "k/n" counts the tests that run: Variable without a copy size
// runs no test and is not counted. Each run leaves the drive as it found it.
TEST_F(RunFixture, TestsRunInTheirOrderAndScoresArriveAsEachEnds)
{
    const struct {
        // The low four bits choose drive tests and the high four copy tests: 0x01 is Read, 0x10 is
        // 2K and 0x80 is Variable. The order of the run is not that of the bits, since Write goes
        // before Read.
        uint32_t mask;
        bool copySizeSelected;
        // "set" names the score that is stored: 1000 to 1003 for the drive tests, 1004 to 1007 for
        // the copy tests, then 1012 for DISK, 1013 for COPY and 1011 for ALL. The three composites
        // appear in each row, even when no test of their group runs.
        Log expected;
    } cases[] = {
        {0xFF,
         true,
         {"enable 0",
          "start Write 1/8",
          "set 1001",
          "start Read 2/8",
          "set 1000",
          "start Random Read 3/8",
          "set 1002",
          "start Random Write 4/8",
          "set 1003",
          "set 1012",
          "units",
          "start 2K 5/8",
          "pair 1004",
          "set 1004",
          "start 32K 6/8",
          "pair 1005",
          "set 1005",
          "start 256K 7/8",
          "pair 1006",
          "set 1006",
          "start Variable 8/8",
          "pair 1007",
          "set 1007",
          "set 1013",
          "set 1011",
          "enable 1"}},
        {0xFF, false, {"enable 0",      "start Write 1/7",
                       "set 1001",      "start Read 2/7",
                       "set 1000",      "start Random Read 3/7",
                       "set 1002",      "start Random Write 4/7",
                       "set 1003",      "set 1012",
                       "units",         "start 2K 5/7",
                       "pair 1004",     "set 1004",
                       "start 32K 6/7", "pair 1005",
                       "set 1005",      "start 256K 7/7",
                       "pair 1006",     "set 1006",
                       "set 1013",      "set 1011",
                       "enable 1"}},
        {0x0F,
         true,
         {"enable 0", "start Write 1/4", "set 1001", "start Read 2/4", "set 1000",
          "start Random Read 3/4", "set 1002", "start Random Write 4/4", "set 1003", "set 1012",
          "units", "set 1013", "set 1011", "enable 1"}},
        {0x01,
         true,
         {"enable 0", "start Read 1/1", "set 1000", "set 1012", "units", "set 1013", "set 1011",
          "enable 1"}},
        {0x10,
         true,
         {"enable 0", "set 1012", "units", "start 2K 1/1", "pair 1004", "set 1004", "set 1013",
          "set 1011", "enable 1"}},
        {0xF0,
         true,
         {"enable 0", "set 1012", "units", "start 2K 1/4", "pair 1004", "set 1004", "start 32K 2/4",
          "pair 1005", "set 1005", "start 256K 3/4", "pair 1006", "set 1006", "start Variable 4/4",
          "pair 1007", "set 1007", "set 1013", "set 1011", "enable 1"}},
        {0x80, false, {"enable 0", "set 1012", "units", "set 1013", "set 1011", "enable 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        host.log.clear();
        host.copySizeBytes = c.copySizeSelected ? std::optional<uint32_t>(1u << 20) : std::nullopt;

        const RunOutcome outcome = Run(c.mask);

        EXPECT_EQ(host.log, c.expected);
        EXPECT_TRUE(outcome.started);
        // Holds for the last row too: a run whose only test is skipped for want of a copy size
        // still counts as tested, because it recomputes the composites.
        EXPECT_TRUE(outcome.tested);
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_FALSE(outcome.hasErrors()) << ::testing::PrintToString(messagesOf(outcome));
        EXPECT_TRUE(scratch.tree().empty()) << ::testing::PrintToString(scratch.tree());
    }
}

TEST_F(RunFixture, OutcomeRecordsEachTestThatRan)
{
    const RunOutcome outcome = Run(kMaskAll);

    const struct {
        const char* name;
        ScoreId score;
    } expected[] = {
        {"Write", kScoreWrite},
        {"Read", kScoreRead},
        {"Random Read", kScoreRandomRead},
        {"Random Write", kScoreRandomWrite},
        {"2K", kScore2K},
        {"32K", kScore32K},
        {"256K", kScore256K},
        {"Variable", kScoreVariable},
    };
    ASSERT_EQ(outcome.tests.size(), std::size(expected));
    for (size_t i = 0; i < outcome.tests.size(); ++i) {
        const TestRecord& record = outcome.tests[i];
        SCOPED_TRACE(record.name);
        EXPECT_EQ(record.name, expected[i].name);
        EXPECT_EQ(record.score, expected[i].score);
        EXPECT_GE(record.passes, 1u);
        EXPECT_GT(record.elapsedMs, 0);
        // The copy tests have the higher score ids. One cycle of the smallest of them reads and
        // writes 2 KiB, 4096 bytes together; a drive test goes through its 1 MiB at least once.
        EXPECT_GE(record.bytes, record.score >= kScore2K ? 2u * 2048u : 1u << 20);
    }
    EXPECT_EQ(outcome.tests[0].bytes, 1u << 20);  // one pass of 1 MiB
    EXPECT_EQ(outcome.tests[4].bytes, outcome.tests[4].passes * 2u * 2048u);
}

// Each test gets a cache verdict from the storage under the work directory
// and, for the read tests, from the share of the work file found in the page
// cache after it; a verdict other than bypassed is a mark, not an error.
TEST_F(RunFixture, ReadTestsWithTheWorkFileInThePageCacheAreNotBypassed)
{
    // 60 of 256 pages are 23.4 %, cut to the 23% in the text; 256 pages of 4 KiB make up the whole
    // 1 MiB work file.
    files.cachedPagesAnswer = std::make_pair(uint64_t{60}, uint64_t{256});

    const RunOutcome outcome = Run(kMaskDisk);

    ASSERT_EQ(outcome.tests.size(), 4u);
    EXPECT_FALSE(outcome.storage.fsType.empty());
    for (const TestRecord& record : outcome.tests) {
        SCOPED_TRACE(record.name);
        const bool read = record.score == kScoreRead || record.score == kScoreRandomRead;
        if (read) {
            EXPECT_EQ(record.cache.verdict, CacheVerdict::NotBypassed);
            EXPECT_EQ(record.cache.reason,
                      "23% of the work file was in the page cache after the test");
        } else {
            EXPECT_EQ(record.cache.verdict, CacheVerdict::Bypassed)
                << "write tests are not looked at";
        }
        // This flag tells only whether unbuffered I/O was granted. The verdict also weighs the
        // pages found in the cache, so for the read tests the two differ here.
        EXPECT_TRUE(record.cacheBypassed) << "unbuffered I/O was not refused";
    }
    EXPECT_EQ(files.calls[Call::CachedPages], 2) << "once after each read test";
    EXPECT_FALSE(outcome.hasErrors());
    // Marks travel in the same list as errors, so a caller that wants to know whether something
    // went wrong has to ask hasErrors() and not whether the list is empty.
    EXPECT_EQ(messagesOf(outcome),
              (std::vector<std::string>{
                  "Read: cache not bypassed (23% of the work file was in the page cache after the "
                  "test); the figure may show memory speed",
                  "Random Read: cache not bypassed (23% of the work file was in the page cache "
                  "after the test); the figure may show memory speed"}));
}

// The work directory and the empty work file are made even for a copy test
// alone, and the work file is gone before the copy test starts.
TEST_F(RunFixture, CopyOnlyRunStillMakesAndRemovesTheWorkFile)
{
    Log events;
    files.before = [&](Call call, const std::string& path) {
        // Copy files are opened and deleted through the same calls, so only the name tells the
        // work file's events from theirs.
        const bool workFile = std::regex_match(path, kWorkFileName);
        if (call == Call::CreateDirectory) events.push_back("mkdir");
        if (call == Call::Open && workFile) events.push_back("open work file");
        if (call == Call::DeleteFile && workFile) events.push_back("delete work file");
        if (call == Call::WriteWholeFileBuffered) events.push_back("first copy source");
        if (call == Call::RemoveDirectory) events.push_back("rmdir");
    };

    Run(kMask2K);

    EXPECT_EQ(events,
              (Log{"mkdir", "open work file", "delete work file", "first copy source", "rmdir"}));
    EXPECT_TRUE(scratch.tree().empty());
}

// Before a test writes, its files must fit beside the kept free space: 64 MiB,
// or 1% of a file system larger than 6.4 GiB. A refused test writes nothing,
// scores 0 and says why in MB (1,048,576 bytes, rounded down); the others run.
TEST_F(RunFixture, TestsThatWouldEatIntoTheKeptFreeSpaceAreRefusedBeforeTheyWrite)
{
    // Counted in 64 bits, since 100 GiB do not fit into 32.
    constexpr uint64_t kM = uint64_t{1} << 20;
    constexpr uint64_t kG = kM << 10;
    const std::string root = scratch.path();
    const std::string workFile = "Not enough free space in " + root + " for the 1 MB work file: ";
    const std::string variable =
        "Not enough free space in " + root + " for the Variable copy test (two 1 MB files): ";
    const struct {
        const char* name;
        // Available bytes, then the total. One byte less than 66 MiB shows as 65 MB and has no
        // room for 2 MiB beside the kept 64. Of 100 GiB, 1% is 1024 MiB, so with 1025 MiB free the
        // 1 MiB work file fits but the two Variable files do not.
        SpaceInfo space;
        // Not 0: asking for the free space fails with this error. Nothing is refused then, as with
        // a file system that gives its size as 0, because room that is not known is not taken for
        // missing room.
        int freeSpaceError;
        std::vector<std::string> refused;   // captions
        std::vector<std::string> messages;  // one for each refused test
        // What the file system tells once synced (xfs and btrfs give back
        // the room of files just removed only then); none: the same.
        std::optional<SpaceInfo> synced = std::nullopt;
    } cases[] = {
        {"fits", {kG, 10 * kG}, 0, {}, {}},
        {"fits once the file system is synced", {0, kG}, 0, {}, {}, SpaceInfo{kG, 10 * kG}},
        // Variable needs two 1 MiB files, the most of the four.
        {"fits exactly at the reserve boundary", {64 * kM + 2 * kM, kG}, 0, {}, {}},
        {"one byte short for the copy files",
         {64 * kM + 2 * kM - 1, kG},
         0,
         {"Variable"},
         {variable + "65 MB free, 64 MB kept free"}},
        {"does not fit",
         {64 * kM + kM / 2, kG},
         0,
         {"Write", "Read", "Variable"},
         {workFile + "64 MB free, 64 MB kept free", workFile + "64 MB free, 64 MB kept free",
          variable + "64 MB free, 64 MB kept free"}},
        {"1% of a big file system is kept",
         {kG + kM, 100 * kG},
         0,
         {"Variable"},
         {variable + "1025 MB free, 1024 MB kept free"}},
        {"no room at all",
         {0, kG},
         0,
         {"Write", "Read", "2K", "Variable"},
         {workFile + "0 MB free, 64 MB kept free", workFile + "0 MB free, 64 MB kept free",
          "Not enough free space in " + root +
              " for the 2K copy test (two 2 KB files): 0 MB free, 64 MB kept free",
          variable + "0 MB free, 64 MB kept free"}},
        {"a file system that tells no size", {0, 0}, 0, {}, {}},
        {"free space unknown", {0, kG}, EIO, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host = MemoryHost{};
        host.driveRoot = root;
        host.copySizeBytes = 1u << 20;
        // Each of the eight scores starts above 0, so a 0 found after the run was stored by it and
        // is not left over.
        setWorkedExampleValues(host);
        files.freeSpaceAnswer = c.space;
        // What this hook returns is the errno with which the call fails; 0 lets the call go on.
        files.fault = [&](Call call, const std::string&, int) {
            return call == Call::FreeSpace ? c.freeSpaceError : 0;
        };
        std::map<std::string, int> writes;  // by file: "work file", "copy"
        files.before = [&](Call call, const std::string& path) {
            if (call == Call::Write || call == Call::WriteWholeFileBuffered)
                ++writes[std::regex_match(path, kWorkFileName) ? "work file" : "copy"];
            // The answer changes only at the sync. The run first sees 0 bytes free and finds the 1
            // GiB only if it syncs and then asks again before it refuses a test.
            if (call == Call::SyncFileSystem && c.synced) files.freeSpaceAnswer = c.synced;
        };

        const RunOutcome outcome = Run(kMaskWrite | kMaskRead | kMask2K | kMaskVariable);

        EXPECT_EQ(messagesOf(outcome), c.messages);
        ASSERT_EQ(outcome.tests.size(), 4u);
        for (const TestRecord& record : outcome.tests) {
            SCOPED_TRACE(record.name);
            const bool refused = std::ranges::find(c.refused, record.name) != c.refused.end();
            // Checked in both directions: a refused test has no bytes and a score of 0, and a test
            // that ran has neither.
            EXPECT_EQ(record.bytes == 0, refused);
            EXPECT_EQ(host.values[record.score] == 0, refused);
        }
        for (const RunFailure& failure : outcome.failures) {
            EXPECT_EQ(failure.path, root);
            EXPECT_EQ(failure.reason, "not enough free space");
        }
        // Write speaks for Read as well: both need the same work file, and no row refuses just one
        // of them.
        const bool driveRefused = std::ranges::find(c.refused, "Write") != c.refused.end();
        EXPECT_EQ(writes["work file"] == 0, driveRefused) << "refused drive tests write nothing";
        // Four refusals mean that nothing ran; in the other rows at least the 2K test still writes
        // its files.
        EXPECT_EQ(writes["copy"] == 0, c.refused.size() == 4u) << "copy tests that fit still run";
        EXPECT_EQ(host.pairs[kScoreVariable] == std::make_pair(0, 0),
                  std::ranges::find(c.refused, "Variable") != c.refused.end());
        EXPECT_TRUE(scratch.tree().empty()) << ::testing::PrintToString(scratch.tree());
    }
}

TEST(Composite, UnsignedSumPlusOneShifted)
{
    const struct {
        // The sum is made in unsigned 32 bits, then 1 is added and the result divided by the size
        // of the group. Of four values, a sum of 2 gives (2 + 1) / 4 = 0 and a sum of 3 gives 1,
        // so an exact half goes down. Twice 0x7FFFFFFF is 0xFFFFFFFE, and with the 1 added, a
        // quarter of it is 0x3FFFFFFF.
        std::vector<int32_t> values;
        int32_t expected;
    } cases[] = {
        {{120, 100, 30, 25}, 69},
        {{180, 150, 60, 9}, 100},
        {{120, 100, 30, 25, 180, 150, 60, 9}, 84},
        {{1, 1, 1, 0}, 1},
        {{1, 1, 0, 0}, 0},
        {{0, 0, 0, 0}, 0},
        {{0x7FFFFFFF, 0x7FFFFFFF, 0, 0}, 0x3FFFFFFF},  // past INT32_MAX, no overflow
        {{-1, 0, 0, 0}, 0},                            // 0xFFFFFFFF + 1 wraps to 0
        {{7, 8, 9}, 8},                                // a group of three: (24 + 1) / 3
        {{}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(composite(c.values), c.expected) << ::testing::PrintToString(c.values);
    }
}

// "Variable" with no copy size chosen runs no test, yet recomputes all three
// composites from the values the buttons hold.
// After the work directory is gone the file system is synced, so the next
// run sees the room this one gave back; a run that made nothing syncs nothing.
TEST_F(RunFixture, TheFileSystemIsSyncedOnceTheWorkDirectoryIsRemoved)
{
    for (const bool made : {true, false}) {
        SCOPED_TRACE(made);
        std::vector<std::string> calls;
        // In the second round the work directory cannot be made, so there is nothing to remove and
        // no room to give back: neither event may appear.
        files.fault = [&](Call call, const std::string&, int) {
            return !made && call == Call::CreateDirectory ? EROFS : 0;
        };
        files.before = [&](Call call, const std::string& path) {
            if (call == Call::RemoveDirectory) calls.push_back("remove");
            // The sync names the drive's root, as the work directory no longer exists by then.
            if (call == Call::SyncFileSystem) calls.push_back("sync " + path);
        };

        Run(kMaskWrite);

        EXPECT_EQ(calls, made ? (std::vector<std::string>{"remove", "sync " + scratch.path()})
                              : std::vector<std::string>{});
    }
}

TEST_F(RunFixture, VariableWithoutCopySizeRecomputesTheCompositesOnly)
{
    setWorkedExampleValues(host);
    host.copySizeBytes.reset();

    const RunOutcome outcome = Run(kMaskVariable);

    EXPECT_TRUE(outcome.tests.empty());
    EXPECT_EQ(host.values[kScoreDisk], 69);
    EXPECT_EQ(host.values[kScoreCopy], 100);
    EXPECT_EQ(host.values[kScoreAll], 84);
    // No test ran, so the 9 stays, and it is this old value that went into COPY and ALL.
    EXPECT_EQ(host.values[kScoreVariable], 9);
    EXPECT_TRUE(host.pairs.empty());
    EXPECT_TRUE(scratch.tree().empty());
}

TEST_F(RunFixture, DriveCompositeRoundsHalfDown)
{
    // Without a copy size the Variable mask runs no test, so a whole run does nothing here but
    // recompute. That makes the rounding visible without any timing.
    host.copySizeBytes.reset();
    const struct {
        int32_t read, write, randomRead, randomWrite, expected;
    } cases[] = {{1, 1, 1, 0, 1}, {1, 1, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 1}};
    for (const auto& c : cases) {
        host.values = {{kScoreRead, c.read},
                       {kScoreWrite, c.write},
                       {kScoreRandomRead, c.randomRead},
                       {kScoreRandomWrite, c.randomWrite}};
        Run(kMaskVariable);
        EXPECT_EQ(host.values[kScoreDisk], c.expected)
            << c.read << "," << c.write << "," << c.randomRead << "," << c.randomWrite;
    }
}

// A "2K" run stores its own score and recomputes DISK from the unchanged drive
// values, on a fresh window (all 0) and after earlier runs.
TEST_F(RunFixture, TwoKRunRecomputesEveryCompositeFromTheButtons)
{
    for (bool earlierValues : {false, true}) {
        SCOPED_TRACE(earlierValues);
        host.values.clear();
        if (earlierValues) setWorkedExampleValues(host);
        // A copy taken before the run, to show that of the eight test scores only 2K changes.
        const std::map<ScoreId, int32_t> before = host.values;

        Run(kMask2K);

        const int32_t twoK = host.values[kScore2K];
        EXPECT_GT(twoK, 0);
        for (ScoreId id : {kScoreRead, kScoreWrite, kScoreRandomRead, kScoreRandomWrite, kScore32K,
                           kScore256K, kScoreVariable}) {
            // A score that was not there before counts as 0, which is also what the host's map
            // gives for an id it does not hold.
            const auto it = before.find(id);
            EXPECT_EQ(host.values[id], it == before.end() ? 0 : it->second) << id;
        }
        // 150 + 60 + 9 are the copy scores beside 2K, and 275 is the sum of the drive scores. With
        // a 2K score of 181, COPY would be (181 + 219 + 1) >> 2 = 100 and ALL (275 + 400 + 1) >> 3
        // = 84.
        const uint32_t othersCopy = earlierValues ? 150 + 60 + 9 : 0;
        const uint32_t drives = earlierValues ? 275 : 0;
        EXPECT_EQ(host.values[kScoreDisk], earlierValues ? 69 : 0);
        EXPECT_EQ(host.values[kScoreCopy], static_cast<int32_t>((twoK + othersCopy + 1) >> 2));
        EXPECT_EQ(host.values[kScoreAll],
                  static_cast<int32_t>((drives + twoK + othersCopy + 1) >> 3));
    }
}

// 1000 copies of 2 KiB, the last ending 10,000 ms after the start: 3000
// operations, shown as 18,000 per minute or as 400 KB/s.
TEST_F(RunFixture, CopyFiguresFollowTheUnitsReadAtTheStartOfTheCopyTests)
{
    // Reading the clock no longer moves it. Time now passes only in the hook below, which makes
    // the number of copies exact.
    tick.onRead = nullptr;
    files.before = [&](Call call, const std::string&) {
        // Each copy opens two files, source and target, and so takes 10 ms; the 1000th ends at
        // 10,000 ms, the length set below.
        if (call == Call::Open) tick.advance(5);
    };
    env.copySeconds = 10;
    for (bool opsPerMin : {true, false}) {
        SCOPED_TRACE(opsPerMin);
        host.opsPerMin = opsPerMin;

        const RunOutcome outcome = Run(kMask2K);

        ASSERT_EQ(outcome.tests.size(), 1u);
        EXPECT_EQ(outcome.tests[0].passes, 1000u);
        // KB/s first, then operations per minute. 1000 copies read and write 2 KiB each, 4000 KiB
        // in 10 seconds; 3000 operations in 10 seconds are 18,000 in a minute. The pair holds both
        // figures whatever the unit is, and only the score follows opsPerMin.
        EXPECT_EQ(host.pairs[kScore2K], std::make_pair(400, 18000));
        EXPECT_EQ(host.values[kScore2K], opsPerMin ? 18000 : 400);
    }
}

// Early ends: with no drive or size chosen nothing happens at all; when the
// run cannot make its place on the drive no score changes, the composites are
// not recomputed, and the controls are enabled again.
TEST_F(RunFixture, EarlyEnds)
{
    const std::string root = scratch.path();
    const struct {
        const char* name;
        std::function<void(RunFixture&)> setUp;
        // Empty where no drive or no size is chosen: such a run ends before it even switches the
        // controls off.
        Log expectedLog;
        std::string expectedMessage;  // a regex
    } cases[] = {
        {"no drive", [](RunFixture& f) { f.host.driveRoot.reset(); }, {}, ""},
        {"no size", [](RunFixture& f) { f.host.testSizeMb.reset(); }, {}, ""},
        {"work directory not made",
         [](RunFixture& f) {
             f.files.fault = [](Call call, const std::string&, int) {
                 return call == Call::CreateDirectory ? EROFS : 0;
             };
         },
         {"enable 0", "enable 1"},
         "Cannot create the work directory in " + root + ": Read-only file system"},
        {"out of memory",
         [](RunFixture& f) {
             f.files.fault = [](Call call, const std::string&, int) {
                 return call == Call::Allocate ? ENOMEM : 0;
             };
         },
         {"enable 0", "enable 1"},
         "Cannot allocate the 1 MiB data buffer: out of memory"},
        {"no free work file name",
         [](RunFixture& f) {
             // A stuck clock and a file already under the one name it offers.
             f.tick.onRead = nullptr;
             f.files.before = [](Call call, const std::string& path) {
                 // The name is not known in advance, so the hook waits until the run asks about it
                 // and makes the file just before the real check looks.
                 if (call == Call::Exists && std::regex_match(path, kWorkFileName))
                     std::ofstream(path) << "taken";
                 // The run does not delete a file it did not make, so the planted one has to go
                 // here, or the directory could not be removed. With the clock stuck, the file's
                 // eight digits are the same as those that end the directory's name.
                 if (call == Call::RemoveDirectory)
                     std::filesystem::remove(path + "/VELMORA." + path.substr(path.size() - 8));
             };
         },
         {"enable 0", "enable 1"},
         "Cannot choose a work file name in " + root + "/TRUSKEL\\.[0-9A-F]{8}: File exists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture& fixture = *this;
        // The rows change the host, the hooks and the clock, so all of these are put back before
        // the next row's setUp runs.
        host = MemoryHost{};
        host.driveRoot = root;
        setWorkedExampleValues(host);
        host.values[kScoreDisk] = 777;  // composites that a recomputation would change
        host.values[kScoreCopy] = 777;
        host.values[kScoreAll] = 777;
        const std::map<ScoreId, int32_t> before = host.values;
        files.fault = nullptr;
        files.before = nullptr;
        tick.onRead = [](ManualTick& t) { t.advance(100); };
        c.setUp(fixture);

        const RunOutcome outcome = Run(kMaskAll);

        EXPECT_EQ(host.log, c.expectedLog);
        EXPECT_EQ(host.values, before);
        EXPECT_TRUE(host.pairs.empty());
        EXPECT_FALSE(outcome.tested);
        EXPECT_TRUE(outcome.tests.empty());
        // No message means that the run never started. The rows with a message did start, but
        // ended before the first test, so started is true and tested false.
        if (c.expectedMessage.empty()) {
            EXPECT_FALSE(outcome.started);
            EXPECT_TRUE(outcome.failures.empty());
        } else {
            EXPECT_TRUE(outcome.started);
            ASSERT_EQ(outcome.failures.size(), 1u) << ::testing::PrintToString(messagesOf(outcome));
            EXPECT_TRUE(std::regex_match(outcome.failures[0].message,
                                         std::regex(c.expectedMessage)))
                << outcome.failures[0].message;
            EXPECT_TRUE(outcome.hasErrors());
        }
        EXPECT_TRUE(scratch.tree().empty()) << ::testing::PrintToString(scratch.tree());
    }
}

// Failures inside tests reach the outcome as whole sentences, and the run goes on.
TEST_F(RunFixture, FailuresAreCollectedInPlainWords)
{
    // The eight digits differ from run to run, so the messages are compared as patterns and the
    // dot in front of the digits is escaped.
    const std::string dir = scratch.path() + "/TRUSKEL\\.[0-9A-F]{8}";
    const struct {
        const char* name;
        uint32_t mask;
        std::function<void(RunFixture&)> setUp;
        std::vector<std::string> expectedMessages;  // regexes, in order
        // False for the cache marks: they are in the list of failures, but hasErrors() does not
        // count them.
        bool errors;
    } cases[] = {
        {"drive test write fails",
         kMaskWrite | kMaskRead,
         [](RunFixture& f) {
             // Only writes to the work file fail. Read never gets to its reading, because it has
             // to fill the file first, hence "cannot fill" in the second message.
             f.files.fault = [](Call call, const std::string& path, int) {
                 return call == Call::Write && std::regex_match(path, kWorkFileName) ? ENOSPC : 0;
             };
         },
         {"Write: cannot write " + dir + "/VELMORA\\.[0-9A-F]{8}: No space left on device",
          "Read: cannot fill " + dir + "/VELMORA\\.[0-9A-F]{8}: No space left on device"},
         true},
        {"copy fails",
         kMask2K | kMask32K,
         [](RunFixture& f) {
             // VELMORA.001 is the file copied to. The source is made by another kind of call, so
             // each copy test gets as far as its first write to the target, and the failure of 2K
             // does not keep 32K from starting.
             f.files.fault = [](Call call, const std::string& path, int) {
                 return call == Call::Write && path.ends_with("/VELMORA.001") ? ENOSPC : 0;
             };
         },
         {"2K: cannot write " + dir + "/VELMORA\\.001: No space left on device",
          "32K: cannot write " + dir + "/VELMORA\\.001: No space left on device"},
         true},
        {"cache not bypassed",
         kMaskWrite | kMask2K,
         [](RunFixture& f) { f.files.refuseDirect = true; },
         {"Write: cache not bypassed \\(the file system refused unbuffered I/O\\); "
          "the figure may show memory speed",
          "2K: cache not bypassed \\(the file system refused unbuffered I/O\\); "
          "the figure may show memory speed"},
         false},
        {"copy files left behind",
         kMask2K,
         [](RunFixture& f) {
             // One fault, two messages: the file that cannot be deleted keeps the work directory
             // from being empty, so removing the directory fails as well.
             f.files.fault = [](Call call, const std::string& path, int) {
                 return call == Call::DeleteFile && path.ends_with("/VELMORA.000") ? EACCES : 0;
             };
         },
         {"2K: cannot delete " + dir + "/VELMORA\\.000: Permission denied",
          "Cannot remove the work directory " + dir +
              " \\(left on the drive\\): "
              "Directory not empty"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files.fault = nullptr;
        files.refuseDirect = false;
        host.log.clear();
        c.setUp(*this);

        const RunOutcome outcome = Run(c.mask);

        const std::vector<std::string> messages = messagesOf(outcome);
        ASSERT_EQ(messages.size(), c.expectedMessages.size()) << ::testing::PrintToString(messages);
        for (size_t i = 0; i < messages.size(); ++i)
            EXPECT_TRUE(std::regex_match(messages[i], std::regex(c.expectedMessages[i])))
                << messages[i];
        EXPECT_EQ(outcome.hasErrors(), c.errors);
        // Tests that fail are still recorded. Each mask here names two tests, except kMask2K
        // alone, where the comparison is true and takes one away.
        EXPECT_EQ(outcome.tests.size(), 2u - (c.mask == kMask2K));
        EXPECT_EQ(host.log.back(), "enable 1");
        // Removes what a row left behind, going past the failing layer, so that the next row would
        // start in an empty directory.
        for (const std::string& name : scratch.tree())
            std::filesystem::remove_all(scratch.path() + "/" + name);
    }
}

// Cancelling stops after the current test: it stores no score, no later test
// starts, and the run still removes its files and enables the controls.
TEST_F(RunFixture, CancelStopsAfterTheCurrentTestAndCleansUp)
{
    const struct {
        const char* name;
        // The number counts the calls of that kind since the row began, the current one included.
        // The first whole-file write makes the source of 2K, the second that of 32K, so 2 means in
        // the middle of 32K.
        std::function<bool(Call, int)> cancelAt;  // call kind and its number
        // The cancelled test has its "start" but no "pair" and no "set". The composites are still
        // recomputed, from the scores the host holds by then.
        Log expectedLog;
        std::vector<ScoreId> stored;
    } cases[] = {
        {"during Read",
         [](Call call, int) { return call == Call::Read; },
         {"enable 0", "start Write 1/8", "set 1001", "start Read 2/8", "set 1012", "units",
          "set 1013", "set 1011", "enable 1"},
         {kScoreWrite}},
        {"during 32K",
         [](Call call, int number) { return call == Call::WriteWholeFileBuffered && number == 2; },
         {"enable 0", "start Write 1/8", "set 1001", "start Read 2/8", "set 1000",
          "start Random Read 3/8", "set 1002", "start Random Write 4/8", "set 1003", "set 1012",
          "units", "start 2K 5/8", "pair 1004", "set 1004", "start 32K 6/8", "set 1013", "set 1011",
          "enable 1"},
         {kScoreWrite, kScoreRead, kScoreRandomRead, kScoreRandomWrite, kScore2K}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.log.clear();
        host.values.clear();
        cancel = false;
        // Has to be cleared together with the flag, or the counts of the row before would shift
        // the moment at which cancelAt fires.
        files.calls.clear();
        files.before = [&](Call call, const std::string&) {
            if (c.cancelAt(call, files.calls[call])) cancel = true;
        };

        const RunOutcome outcome = Run(kMaskAll);

        EXPECT_TRUE(outcome.cancelled);
        EXPECT_EQ(host.log, c.expectedLog);
        // The cancelled test is not recorded either, so records and stored scores agree: 1 in the
        // first row, 5 in the second.
        EXPECT_EQ(outcome.tests.size(), c.stored.size());
        for (ScoreId id : c.stored) EXPECT_TRUE(host.values.count(id)) << id;
        // Read was stored only in the second row. In the first it was the test that was cancelled,
        // and its score must be missing, not 0.
        EXPECT_EQ(host.values.count(kScoreRead) > 0, c.stored.size() > 1);
        EXPECT_TRUE(scratch.tree().empty()) << ::testing::PrintToString(scratch.tree());
    }
}

using test::PipeInhibitor;

// The lock is taken once the lists are read and held through every file
// operation of the run, whichever way it ends; the lock's descriptor is closed
// by the time the run returns. A refused lock changes nothing.
TEST_F(RunFixture, TheMachineStaysAwakeThroughTheRunAndIsFreeAfterIt)
{
    const struct {
        const char* name;
        std::function<void(RunFixture&)> setUp;
        bool refuse;
        bool asks;  // the run asks for the lock
    } cases[] = {
        {"a whole run", [](RunFixture&) {}, false, true},
        {"logind refuses", [](RunFixture&) {}, true, true},
        {"the work directory not made",
         [](RunFixture& f) {
             f.files.fault = [](Call call, const std::string&, int) {
                 return call == Call::CreateDirectory ? EROFS : 0;
             };
         },
         false, true},
        {"a failing write",
         [](RunFixture& f) {
             f.files.fault = [](Call call, const std::string&, int) {
                 return call == Call::Write ? EIO : 0;
             };
         },
         false, true},
        {"stopped during Read",
         [](RunFixture& f) {
             f.files.before = [&f](Call call, const std::string&) {
                 if (call == Call::Read) f.cancel = true;
             };
         },
         false, true},
        {"no drive selected", [](RunFixture& f) { f.host.driveRoot.reset(); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again by hand to put back the drive, the copy size and the clock's hook; the
        // lines below reset what SetUp() leaves alone.
        SetUp();
        host.log.clear();
        cancel = false;
        files.fault = nullptr;
        files.before = nullptr;
        c.setUp(*this);
        // Lives for one row only, while env keeps a pointer to it, so the pointer has to be set
        // anew each time.
        PipeInhibitor inhibitor(host.log, c.refuse);
        env.sleepInhibitor = &inhibitor;
        int fileCalls = 0;
        int heldCalls = 0;
        // Copies the hook that setUp may have installed before it is replaced, so that the new one
        // can pass each call on. Without this, the row stopped during Read would never set the
        // cancel flag.
        const auto before = files.before;
        // Every file operation once the lock was asked for (the workspace's
        // buffer is allocated before the lists are read).
        files.before = [&](Call call, const std::string& path) {
            if (std::count(host.log.begin(), host.log.end(), "inhibit") > 0) {
                ++fileCalls;
                heldCalls += inhibitor.held() ? 1 : 0;
            }
            if (before) before(call, path);
        };

        const RunOutcome outcome = Run(kMaskWrite | kMaskRead);

        EXPECT_FALSE(inhibitor.held()) << "the lock outlived the run";
        EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "inhibit"), c.asks ? 1 : 0);
        if (c.asks) {
            ASSERT_GE(host.log.size(), 2u);
            // The lock is asked for before the controls are switched off, and a refusal does not
            // change what follows.
            EXPECT_EQ(Log(host.log.begin(), host.log.begin() + 2), (Log{"inhibit", "enable 0"}));
            EXPECT_GT(fileCalls, 0);
        }
        // Equal counts mean that the lock was held at each operation seen, cleaning up included.
        // When it was refused or not asked for, it was held at none.
        EXPECT_EQ(heldCalls, c.asks && !c.refuse ? fileCalls : 0);
        EXPECT_EQ(outcome.started, c.asks);
        EXPECT_TRUE(scratch.tree().empty()) << ::testing::PrintToString(scratch.tree());
    }
}

// The real file layer and the real clock: a whole run of every test leaves the
// directory exactly as it was.
TEST(RunOnRealDrive, WholeRunLeavesTheDirectoryAsItWas)
{
    ScratchDir scratch;
    ASSERT_TRUE(scratch.made());
    // A file that is not the run's own. It has to be the only thing left in the directory at the
    // end.
    std::ofstream(scratch.path() + "/keep.txt") << "mine";
    SystemFiles files;
    SystemTick tick;
    MemoryHost host;
    host.driveRoot = scratch.path();
    host.testSizeMb = 1;
    host.copySizeBytes = 1u << 20;

    // Null in place of the cancel flag: this run cannot be stopped. Storage lookup and list of
    // tests are not given either, so the environment's defaults apply.
    const RunOutcome outcome = runBenchmark(host, host.request(), host.settings(kMaskAll),
                                            RunEnvironment{{files, tick, nullptr}, 1});

    EXPECT_EQ(scratch.tree(), std::vector<std::string>{"keep.txt"});
    EXPECT_TRUE(outcome.tested);
    EXPECT_FALSE(outcome.hasErrors());
    ASSERT_EQ(outcome.tests.size(), 8u);
    for (const TestRecord& record : outcome.tests) {
        EXPECT_GE(record.passes, 1u) << record.name;
        EXPECT_GT(record.bytes, 0u) << record.name;
    }
    for (ScoreId id : {kScoreWrite, kScoreRead, kScoreRandomRead, kScoreRandomWrite})
        EXPECT_GT(host.values[id], 0) << id;
    EXPECT_EQ(host.log.front(), "enable 0");
    EXPECT_EQ(host.log.back(), "enable 1");
}

TEST(RunOnRealDrive, MissingDriveRootIsReportedWithTheSystemsReason)
{
    ScratchDir scratch;
    ASSERT_TRUE(scratch.made());
    SystemFiles files;
    SystemTick tick;
    MemoryHost host;
    // The run makes its work directory inside the root but not the root itself, so a root that is
    // missing ends the run with ENOENT.
    const std::string root = scratch.path() + "/gone";
    host.driveRoot = root;

    const RunOutcome outcome = runBenchmark(host, host.request(), host.settings(kMaskAll),
                                            RunEnvironment{{files, tick, nullptr}, 1});

    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].message,
              "Cannot create the work directory in " + root + ": No such file or directory");
    EXPECT_EQ(outcome.failures[0].path, root);
    // The controls go off before the directory is made, so they have to come back on although no
    // test ever started.
    EXPECT_EQ(host.log, (Log{"enable 0", "enable 1"}));
    EXPECT_TRUE(scratch.tree().empty());
}

}  // namespace
}  // namespace velmora
