// Ctrl-C and SIGTERM at each phase of a run of the headless runner: it ends
// with 128 + the signal's number, says it was interrupted, and leaves nothing.

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/platform_file.h"
#include "runner.h"
#include "tests/support/scratch_dir.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

using Clock = std::chrono::steady_clock;

struct Phase {
    const char* name;
    const char* progress;  // the runner's progress line that starts the phase; "" for none
    int delayMs;           // after the line (or the start), before the signal
    bool plantNames;       // make choosing the work directory's name take a while
    bool lastsHalfASecond; // a timed test: the signal surely lands within it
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
void PlantNames(const std::string& root, uint32_t spanMs)
{
    SystemTick tick;
    const uint32_t nowMs = tick.NowMs();
    for (uint32_t i = 0; i < spanMs; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/TRUSKEL.%08X", nowMs + i);
        ASSERT_EQ(symlink("elsewhere", (root + name).c_str()), 0);
    }
}

bool HasOwnWorkDirectory(const std::string& root, const std::vector<std::string>& planted)
{
    for (const std::string& name : NamesStartingWith(root, "TRUSKEL.")) {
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
            ASSERT_TRUE(root.Made());
            if (phase.plantNames) PlantNames(root.Path(), 1500);
            const std::vector<std::string> planted = NamesStartingWith(root.Path(), "TRUSKEL.");
            const TreeState before = TreeState::Of(root.Path());

            ChildOptions options =
                RunnerOptions({"--drive", root.Path(), "--size", "100", "--tests", "all"});
            options.stderrOnTerminal = true;
            ChildProcess runner(options);
            ASSERT_TRUE(runner.PumpUntil(
                [&] { return runner.Err().find(phase.progress) != std::string::npos; }, 120000))
                << runner.Err();
            const Clock::time_point signalAt = Clock::now() + std::chrono::milliseconds(phase.delayMs);
            runner.PumpUntil([&] { return Clock::now() >= signalAt; }, phase.delayMs + 1000);
            if (phase.plantNames) {
                EXPECT_FALSE(HasOwnWorkDirectory(root.Path(), planted)) << "still choosing";
            }
            runner.Signal(signal);

            const ChildResult result = runner.Wait(120);
            EXPECT_EQ(result.killedBy, 0);
            EXPECT_EQ(result.exitStatus, 128 + signal) << result.err;
            EXPECT_EQ(result.out, "");
            const std::string lastLines = std::string(phase.progress) + "\nvelmora-cli: interrupted\n";
            if (phase.lastsHalfASecond) {
                EXPECT_TRUE(result.err.ends_with(lastLines)) << result.err;
            } else {
                EXPECT_TRUE(result.err.ends_with("velmora-cli: interrupted\n")) << result.err;
            }
            EXPECT_EQ(TreeDifference(before, TreeState::Of(root.Path())), "");
        }
    }
}

}  // namespace
}  // namespace velmora::faults
