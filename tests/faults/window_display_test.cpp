// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The window losing its display during a run, on a real X server (Xvfb):
// the server ends, or the window is killed the way xkill and a desktop's
// "Force Quit" do. The run stops, removes its files and the program ends
// with a failure status.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/built_path.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/virtual_display.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

using test::ChildOptions;
using test::ChildProcess;
using test::ChildResult;
using test::VirtualDisplay;

std::string programPath()
{
    return test::builtPath("tests/faults/display_loss_window");
}

struct DisplayLoss {
    const char* name;
    void (*take)(VirtualDisplay& display, pid_t window);
};

const DisplayLoss kLosses[] = {
    {"the X server ends", [](VirtualDisplay& display, pid_t) { display.end(); }},
    // What the kernel sends a process whose write meets a socket the server has
    // closed, before the window's reader has seen the end.
    {"a write meets the closed socket, then the X server ends",
     [](VirtualDisplay& display, pid_t window) {
         kill(window, SIGPIPE);
         display.end();
     }},
    // --sync: the window's X requests may still be on their way when its run
    // has made the work file.
    {"the window is killed (xdotool windowkill)",
     [](VirtualDisplay& display, pid_t window) {
         test::runCommand({"/bin/sh", "-c",
                           "DISPLAY=" + display.name() + " xdotool search --sync --pid " +
                               std::to_string(window) + " --name VELMORA windowkill"});
     }},
};

// Whose run it is: the main window's DISK run, the queue-depth window's, the
// sustained write's or the capacity check's.
struct RunningWindow {
    const char* name;
    std::vector<std::string> extraArguments;
};

const RunningWindow kWindows[] = {
    {"the main window's DISK run", {}},
    {"the queue-depth window's ALL run", {"depth"}},
    {"the sustained write's window", {"sustained"}},
    {"the capacity check's window", {"capacity"}},
};

// Starts the window's run on a display of its own, takes the display away
// while the run writes, and checks that the run removed its files.
void loseTheDisplayDuringARun(const RunningWindow& running, const DisplayLoss& loss)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    test::ScratchDir root;
    ASSERT_TRUE(root.made());
    const TreeState before = TreeState::of(root.path());
    ChildOptions options;
    options.argv = {programPath(), root.path()};
    for (const std::string& argument : running.extraArguments) options.argv.push_back(argument);
    // Under AddressSanitizer: what Qt keeps until exit is not this test's subject.
    options.extraEnv = {"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb",
                        "ASAN_OPTIONS=detect_leaks=0"};
    ChildProcess window(options);
    ASSERT_TRUE(window.pumpUntil([&] { return test::workFileMade(root.path()); }, 60000))
        << window.err();

    loss.take(display, window.pid());
    const ChildResult result = window.wait(120);

    EXPECT_EQ(result.killedBy, 0) << strsignal(result.killedBy) << "\n" << result.err;
    EXPECT_NE(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("velmora: the display went away during a run"), std::string::npos)
        << result.err;
    EXPECT_EQ(treeDifference(before, TreeState::of(root.path())), "");
}

TEST(FaultWindowDisplay, LosingTheDisplayDuringARunRemovesItsFilesAndFails)
{
    if (!test::pathExists("/usr/bin/Xvfb") || !test::pathExists("/usr/bin/xdotool"))
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/test installs them)";
    for (const RunningWindow& running : kWindows) {
        for (const DisplayLoss& loss : kLosses) {
            SCOPED_TRACE(std::string(running.name) + ", " + loss.name);
            loseTheDisplayDuringARun(running, loss);
        }
    }
}

}  // namespace
}  // namespace velmora::faults
