// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The stop signals at each phase of a run of the headless runner: it says it
// is stopping once, ends with 128 + the first signal's number, says it was
// interrupted, and leaves nothing, also when more signals follow while it
// cleans up, on a file system slow enough that they surely land inside the
// removal. A write past ulimit -f is a write error like any other.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/platform_file.h"
#include "engine/platform/tick_source.h"
#include "mounted_fs.h"
#include "runner.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/short_copies.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kStopping[] = "velmora-cli: stopping: removing the work files…\n";
constexpr char kInterrupted[] = "velmora-cli: interrupted\n";

// A run of every test on 100 MB under root, stderr on a terminal.
ChildOptions fullRunOptions(const std::string& root)
{
    ChildOptions options = runnerOptions({"--drive", root, "--size", "100", "--tests", "all"});
    options.stderrOnTerminal = true;
    return options;
}

bool waitForLine(ChildProcess& runner, const std::string& line)
{
    return runner.pumpUntil([&] { return runner.err().find(line) != std::string::npos; }, 120000);
}

// Reads the runner's output for ms milliseconds.
void pumpFor(ChildProcess& runner, int ms)
{
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
    runner.pumpUntil([&] { return Clock::now() >= until; }, ms + 1000);
}

// Ended by its own hand with this status, the stopping line said once.
void expectStoppedCleanly(const ChildResult& result, int exitStatus)
{
    EXPECT_EQ(result.killedBy, 0) << strsignal(result.killedBy);
    EXPECT_EQ(result.exitStatus, exitStatus) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(countOf(result.err, kStopping), 1u) << result.err;
    EXPECT_TRUE(result.err.ends_with(kInterrupted)) << result.err;
}

struct Phase {
    const char* name;
    const char* progress;   // the runner's progress line that starts the phase; "" for none
    int delayMs;            // after the line (or the start), before the signal
    bool plantNames;        // make choosing the work directory's name take a while
    bool lastsHalfASecond;  // a timed test: the signal surely lands within it
};

constexpr Phase kPhases[] = {
    {"choosing the work directory name", "", 300, true, false},
    {"write", "Write (1/8)", 0, false, false},
    {"read", "Read (2/8)", 200, false, true},
    {"random read", "Random Read (3/8)", 200, false, true},
    {"random write", "Random Write (4/8)", 200, false, true},
    {"copy", "2K (5/8)", 300, false, true},
};

// Links at TRUSKEL.<tick> for the next spanMs milliseconds of the tick.
void plantNames(const std::string& root, uint32_t spanMs)
{
    SystemTick tick;
    const uint32_t nowMs = tick.nowMs();
    for (uint32_t i = 0; i < spanMs; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/TRUSKEL.%08X", nowMs + i);
        ASSERT_EQ(symlink("elsewhere", (root + name).c_str()), 0);
    }
}

bool hasOwnWorkDirectory(const std::string& root, const std::vector<std::string>& planted)
{
    for (const std::string& name : namesStartingWith(root, "TRUSKEL.")) {
        if (std::find(planted.begin(), planted.end(), name) == planted.end()) return true;
    }
    return false;
}

TEST(FaultSignals, SigintAndSigtermInEveryPhaseLeaveNothingAndGiveTheirStatus)
{
    for (const Phase& phase : kPhases) {
        for (const int signal : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(std::string(phase.name) + ", " + strsignal(signal));
            test::ScratchDir root;
            ASSERT_TRUE(root.made());
            if (phase.plantNames) plantNames(root.path(), 1500);
            const std::vector<std::string> planted = namesStartingWith(root.path(), "TRUSKEL.");
            const TreeState before = TreeState::of(root.path());

            ChildProcess runner(fullRunOptions(root.path()));
            ASSERT_TRUE(waitForLine(runner, phase.progress)) << runner.err();
            const Clock::time_point signalAt =
                Clock::now() + std::chrono::milliseconds(phase.delayMs);
            runner.pumpUntil([&] { return Clock::now() >= signalAt; }, phase.delayMs + 1000);
            if (phase.plantNames) {
                EXPECT_FALSE(hasOwnWorkDirectory(root.path(), planted)) << "still choosing";
            }
            runner.signal(signal);

            const ChildResult result = runner.wait(120);
            expectStoppedCleanly(result, 128 + signal);
            if (phase.lastsHalfASecond) {
                const std::string lastLines =
                    std::string(phase.progress) + "\n" + kStopping + kInterrupted;
                EXPECT_TRUE(result.err.ends_with(lastLines)) << result.err;
            }
            EXPECT_EQ(treeDifference(before, TreeState::of(root.path())), "");
        }
    }
}

// SIGQUIT, SIGHUP and SIGXCPU stop a run as Ctrl-C does, with their own status.
TEST(FaultSignals, EveryStopSignalDuringATestLeavesNothingAndGivesItsStatus)
{
    for (const int signal : {SIGQUIT, SIGHUP, SIGXCPU}) {
        SCOPED_TRACE(strsignal(signal));
        test::ScratchDir root;
        ASSERT_TRUE(root.made());
        const TreeState before = TreeState::of(root.path());
        ChildProcess runner(fullRunOptions(root.path()));
        ASSERT_TRUE(waitForLine(runner, "Read (2/8)")) << runner.err();
        runner.pump(200);
        runner.signal(signal);

        expectStoppedCleanly(runner.wait(120), 128 + signal);
        EXPECT_EQ(treeDifference(before, TreeState::of(root.path())), "");
    }
}

// A second signal while the run cleans up neither kills it nor changes its
// status: another or the same signal a few milliseconds after the first at
// several points of a run, and as soon as the stopping line shows.
TEST(FaultSignals, ASecondSignalWhileCleaningUpKeepsTheFirstStatusAndLeavesNothing)
{
    const struct {
        const char* progress;
        int first;
        int second;
        int gapMs;  // -1: the second signal waits for the stopping line
    } cases[] = {
        {"Write (1/8)", SIGINT, SIGTERM, 1}, {"Write (1/8)", SIGINT, SIGTERM, 5},
        {"Read (2/8)", SIGINT, SIGTERM, 2},  {"Random Write (4/8)", SIGINT, SIGTERM, 3},
        {"2K (5/8)", SIGINT, SIGTERM, 1},    {"2K (5/8)", SIGINT, SIGTERM, 4},
        {"32K (6/8)", SIGINT, SIGTERM, 5},   {"Write (1/8)", SIGINT, SIGTERM, -1},
        {"2K (5/8)", SIGINT, SIGTERM, -1},   {"Write (1/8)", SIGINT, SIGINT, 2},
        {"2K (5/8)", SIGTERM, SIGTERM, -1},  {"Read (2/8)", SIGQUIT, SIGQUIT, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.progress) + ", " + strsignal(c.first) + " then " +
                     strsignal(c.second) + ", gap " + std::to_string(c.gapMs));
        test::ScratchDir root;
        ASSERT_TRUE(root.made());
        const TreeState before = TreeState::of(root.path());
        // Short copy tests: 32K is reached without waiting through the whole of 2K.
        ChildOptions options = fullRunOptions(root.path());
        options.extraEnv.push_back(test::kShortCopies);
        ChildProcess runner(std::move(options));
        ASSERT_TRUE(waitForLine(runner, c.progress)) << runner.err();
        runner.signal(c.first);
        if (c.gapMs < 0) {
            EXPECT_TRUE(waitForLine(runner, kStopping)) << runner.err();
        } else {
            usleep(static_cast<useconds_t>(c.gapMs) * 1000);
        }
        runner.signal(c.second);

        expectStoppedCleanly(runner.wait(120), 128 + c.first);
        EXPECT_EQ(treeDifference(before, TreeState::of(root.path())), "");
    }
}

// slowfs's log from the moment this was made: how often a line shows since.
class LogSince {
public:
    explicit LogSince(MountedFileSystem& fs) : m_fs(fs), m_before(fs.fuseLog()) {}
    size_t count(const std::string& line)
    {
        return countOf(m_fs.fuseLog(), line) - countOf(m_before, line);
    }
    // Reads the runner's output until the line shows.
    bool waitFor(ChildProcess& runner, const std::string& line)
    {
        return runner.pumpUntil([&] { return count(line) > 0; }, 20000);
    }

private:
    MountedFileSystem& m_fs;
    const std::string m_before;
};

// The same on a file system whose every unlink and rmdir waits 1.5 s (and each
// write 100 ms, so the first signal surely comes during the write test): the
// second signal comes 300 ms into the work file's unlink or the work
// directory's rmdir, as slowfs's log shows them begun and not ended once the
// signal has gone.
TEST(FaultSignals, ASecondSignalDuringASlowRemovalKeepsTheFirstStatusAndLeavesNothing)
{
    MountedFileSystem fs(FsRequest{
        .kind = FsKind::Slowed, .delayMs = 1500, .slowOperations = "write=100,unlink,rmdir"});
    if (!fs.mounted()) GTEST_SKIP() << fs.why();
    const struct {
        int second;
        std::string during;  // the slow request the second signal lands in
    } cases[] = {{SIGINT, "unlink"}, {SIGTERM, "unlink"}, {SIGINT, "rmdir"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.second)) + " during " + c.during);
        const TreeState before = TreeState::of(fs.mountPoint());
        LogSince log(fs);
        ChildProcess runner(runnerOptions({"--drive", fs.mountPoint(), "--size", "1", "--tests",
                                           "write"}));

        ASSERT_TRUE(log.waitFor(runner, "slowfs: start write ")) << runner.err() << fs.fuseLog();
        runner.signal(SIGINT);
        ASSERT_TRUE(waitForLine(runner, kStopping)) << runner.err();
        ASSERT_TRUE(log.waitFor(runner, "slowfs: start " + c.during + " ")) << fs.fuseLog();
        pumpFor(runner, 300);
        runner.signal(c.second);
        EXPECT_EQ(log.count("slowfs: end " + c.during + " "), 0u)
            << "the removal was over before the second signal:\n"
            << fs.fuseLog();

        expectStoppedCleanly(runner.wait(60), 128 + SIGINT);
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
}

// Past ulimit -f a write fails with EFBIG and the run removes its files; the
// limit's signal does not end it.
TEST(FaultSignals, AWritePastTheFileSizeLimitIsAWriteErrorAndLeavesNothing)
{
    test::ScratchDir root;
    ASSERT_TRUE(root.made());
    const TreeState before = TreeState::of(root.path());
    ChildOptions options =
        runnerOptions({"--drive", root.path(), "--size", "20", "--tests", "write"});
    options.fileSizeLimit = 10 * 1024 * 1024;
    ChildProcess runner(options);

    const ChildResult result = runner.wait(120);
    EXPECT_EQ(result.killedBy, 0) << strsignal(result.killedBy);
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_NE(result.err.find("Write: cannot write "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(": File too large"), std::string::npos) << result.err;
    EXPECT_EQ(treeDifference(before, TreeState::of(root.path())), "");
}

}  // namespace
}  // namespace velmora::faults
