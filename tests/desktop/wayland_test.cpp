// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The window as a native Wayland client of a headless weston: it shows with
// its application id, a click on ReadWrite runs the drive tests, the hint
// shows as a popup next to the pointer, and losing the compositor during a
// run stops the run, removes its files and ends the program with status 1.

#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "headless_weston.h"
#include "tests/support/built_path.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace velmora::test {
namespace {

// Each test gets its own scratch home, drive directory and headless compositor, and runs the
// window program as a child process. The window is watched from two sides: the compositor's list
// of views tells where it stands and whether a popup shows, and the lines it prints tell where its
// widgets are and when a run ended. The printed places are offsets within the window, so they are
// added to its view's position before the pointer moves. That fixes the order: wait for the view,
// then for the places, then point and click.
constexpr char kAppId[] = "io.github.velmora.Velmora";
constexpr int kHintOffsetPx = 10;  // right of and below the pointer

std::string windowProgram()
{
    return test::builtPath("tests/desktop/desktop_window");
}

// An empty result means that everything needed is there; otherwise the text is what the skipped
// test shows.
std::optional<std::string> missingTool()
{
    if (!test::pathExists("/usr/bin/weston"))
        return "weston is needed (Debian weston; scripts/test installs it)";
    if (!test::pathExists(testSeatModule()))
        return "the seat module was not built (Debian libweston-10-dev)";
    return std::nullopt;
}

// The window's view on the compositor's screen, once it is there.
std::optional<ShownView> windowView(HeadlessWeston& weston, int limitMs)
{
    // This counts the sleeps alone, not the time that views() takes, so the limit is a lower
    // bound: 30000 gives 300 attempts 100 ms apart.
    for (int waited = 0; waited < limitMs; waited += 100) {
        for (const ShownView& view : weston.views())
            if (view.role == "xdg_toplevel" && view.appId == kAppId) return view;
        usleep(100 * 1000);
    }
    return std::nullopt;
}

struct Places {
    int diskX = 0, diskY = 0, listX = 0, listY = 0;
};

std::optional<Places> placesSaid(const std::string& out)
{
    std::smatch match;
    // The pattern ends in the newline so that a line still arriving does not match. With "at 40 2"
    // received and "5\n" to come, a pattern without it would yield 2 instead of 25.
    if (!std::regex_search(
            out, match,
            std::regex(R"(window: ReadWrite at (\d+) (\d+), drive list at (\d+) (\d+)\n)")))
        return std::nullopt;
    return Places{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]),
                  std::stoi(match[4])};
}

// The compositor sits in an optional because it needs the scratch path and must not start when a
// tool is missing. It is declared last, so it is destroyed before the directories, one of which it
// was given to work in.
class WaylandWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed assertion here also keeps the test's body from running, so the bodies
        // may use m_weston unchecked.
        if (const std::optional<std::string> missing = missingTool()) GTEST_SKIP() << *missing;
        ASSERT_TRUE(m_scratch.made());
        ASSERT_TRUE(m_drive.made());
        m_weston.emplace(m_scratch.path());
        ASSERT_EQ(m_weston->problem(), "");
    }

    // With a null `tests` the argument is left out and the run has to be started by a click; with
    // a name the run begins without one.
    ChildOptions windowOptions(const char* tests) const
    {
        ChildOptions options;
        options.argv = {windowProgram(), m_drive.path()};
        if (tests) options.argv.push_back(tests);
        options.extraEnv = m_weston->clientEnvironment();
        return options;
    }

    ScratchDir m_scratch;
    ScratchDir m_drive;
    std::optional<HeadlessWeston> m_weston;
};

TEST_F(WaylandWindow, AClickRunsATestAndTheHintShowsNextToThePointer)
{
    ChildProcess window(windowOptions(nullptr));
    const std::optional<ShownView> shown = windowView(*m_weston, 30000);
    ASSERT_TRUE(shown) << "no window with the id " << kAppId << "\n" << window.err();
    ASSERT_TRUE(window.pumpUntil([&] { return placesSaid(window.out()).has_value(); }, 10000))
        << window.out();
    const Places places = *placesSaid(window.out());

    m_weston->movePointer(shown->x + places.diskX, shown->y + places.diskY);
    m_weston->click();
    EXPECT_TRUE(window.pumpUntil(
        [&] { return window.out().find("window: run ended\n") != std::string::npos; }, 60000))
        << window.out() << window.err();

    // A step onto the drive list, then the hint's wait.
    const int pointerX = shown->x + places.listX;
    const int pointerY = shown->y + places.listY;
    m_weston->movePointer(pointerX - 2, pointerY - 2);
    m_weston->movePointer(pointerX, pointerY);
    ASSERT_TRUE(window.pumpUntil(
        [&] { return window.out().find("window: hint ") != std::string::npos; }, 10000))
        << window.out() << window.err();
    EXPECT_NE(window.out().find(" popup in dialog "), std::string::npos) << window.out();
    std::optional<ShownView> hint;
    // The window's own line does not prove that the compositor already lists the popup, so the
    // views are polled up to 50 times, 100 ms apart, about five seconds in all.
    for (int tries = 0; tries < 50 && !hint; ++tries, usleep(100 * 1000)) {
        for (const ShownView& view : m_weston->views())
            if (view.role == "xdg_popup") hint = view;
    }
    ASSERT_TRUE(hint) << "the hint is not on the screen";
    // With the pointer at x 200 the hint may lie from 208 to 212.
    EXPECT_NEAR(hint->x, pointerX + kHintOffsetPx, 2) << "pointer at x " << pointerX;
    EXPECT_NEAR(hint->y, pointerY + kHintOffsetPx, 2) << "pointer at y " << pointerY;

    window.signal(SIGTERM);
    EXPECT_EQ(window.wait(60).exitStatus, 128 + SIGTERM);
    EXPECT_TRUE(m_drive.tree().empty());
}

TEST_F(WaylandWindow, LosingTheCompositorDuringARunRemovesItsFilesAndFails)
{
    ChildProcess window(windowOptions("copy"));
    ASSERT_TRUE(windowView(*m_weston, 30000)) << window.err();
    // The compositor must not go before a work file exists: the empty drive at the end would then
    // prove nothing about the removal.
    ASSERT_TRUE(window.pumpUntil([&] { return test::workFileMade(m_drive.path()); }, 60000))
        << window.err();

    m_weston->kill();
    const ChildResult result = window.wait(120);

    // Zero means that the window exited by itself. A crash on the lost connection would show up
    // here as a signal, apart from the exit status checked next.
    EXPECT_EQ(result.killedBy, 0) << strsignal(result.killedBy) << "\n" << result.err;
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_NE(result.err.find("velmora: the display went away during a run"), std::string::npos)
        << result.err;
    EXPECT_TRUE(m_drive.tree().empty()) << ::testing::PrintToString(m_drive.tree());
}

}  // namespace
}  // namespace velmora::test
