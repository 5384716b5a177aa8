// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The report on the clipboard after VELMORA has ended. On X11 the clipboard
// is served by the program that set it, so the report goes with the program
// unless a clipboard manager (Debian's parcellite here) has taken it.

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/built_path.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace velmora::test {
namespace {

const char* const kReportStart = "***** VELMORA Ver ";

bool OnPath(const std::string& program)
{
    return RunCommand({"sh", "-c", "command -v " + program}).exitStatus == 0;
}

std::string VelmoraProgram() { return test::BuiltPath("ui/velmora"); }

// One X server of the test's own, on a display number the server picks, and
// a home directory of the test's own for what runs on it.
class DesktopFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xclip", "parcellite"}) {
            if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/test installs it)";
        }
        ASSERT_TRUE(home.Made());
        ASSERT_EQ(access(VelmoraProgram().c_str(), X_OK), 0) << VelmoraProgram();
        server = std::make_unique<ChildProcess>(ChildOptions{
            {"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}});
        if (!server->PumpUntil([this] { return server->Out().find('\n') != std::string::npos; }, 30000))
            GTEST_SKIP() << "Xvfb does not start here: " << server->Err();
        display = ":" + server->Out().substr(0, server->Out().find('\n'));
        setenv("DISPLAY", display.c_str(), 1);
        environment = {"DISPLAY=" + display, "HOME=" + home.Path(),
                       "XDG_CONFIG_HOME=" + home.Path() + "/config",
                       "XDG_DATA_HOME=" + home.Path() + "/data",
                       "XDG_CACHE_HOME=" + home.Path() + "/cache",
                       "XDG_RUNTIME_DIR=" + home.Path(), "QT_QPA_PLATFORM=xcb",
                       // Under AddressSanitizer: what the X11 and font libraries keep
                       // until exit is not this test's subject.
                       "ASAN_OPTIONS=detect_leaks=0"};
    }

    // Xvfb removes its lock file and socket when it is asked to end.
    void TearDown() override
    {
        if (!server) return;
        server->Signal(SIGTERM);
        server->Wait(10);
    }

    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv)
    {
        return std::make_unique<ChildProcess>(ChildOptions{argv, environment, home.Path()});
    }

    static std::string Clipboard()
    {
        return RunCommand({"timeout", "10", "xclip", "-o", "-selection", "clipboard"}).out;
    }

    // Presses Copy (the second icon button in the top-left corner) and ends
    // the program with Enter; the clipboard's text while it still ran.
    std::string CopyTheReportAndQuit(ChildProcess& velmora)
    {
        const ChildResult found = RunCommand(
            {"timeout", "30", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^VELMORA$"});
        const std::string window = found.out.substr(0, found.out.find('\n'));
        if (window.empty()) return "no window: " + velmora.Err();
        RunCommand({"xdotool", "windowfocus", "--sync", window});
        RunCommand({"xdotool", "mousemove", "--window", window, "100", "10", "click", "1"});
        std::string copied;
        for (int i = 0; i < 100 && copied.rfind(kReportStart, 0) != 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            copied = Clipboard();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        RunCommand({"xdotool", "windowfocus", window, "key", "Return"});
        return copied;
    }

    ScratchDir home;
    std::unique_ptr<ChildProcess> server;
    std::string display;
    std::vector<std::string> environment;
};

// parcellite reads the clipboard about twice a second and serves the last
// text again when its owner has gone; the report, on the clipboard for a
// second or more, outlives the program. Without a manager it is gone.
TEST_F(DesktopFixture, TheReportOutlivesTheProgramOnlyWithAClipboardManager)
{
    for (const bool withManager : {false, true}) {
        SCOPED_TRACE(withManager ? "with parcellite" : "without a clipboard manager");
        std::unique_ptr<ChildProcess> manager;
        if (withManager) {
            manager = Start({"parcellite", "-n"});
            std::this_thread::sleep_for(std::chrono::seconds(2));
            if (manager->PumpUntil([&] { return manager->OutputClosed(); }, 100))
                GTEST_SKIP() << "parcellite does not run here: " << manager->Err();
        }

        const auto velmora = Start({VelmoraProgram()});
        const std::string copied = CopyTheReportAndQuit(*velmora);
        ASSERT_EQ(copied.rfind(kReportStart, 0), 0u) << copied;
        const ChildResult ended = velmora->Wait(60);
        ASSERT_EQ(ended.exitStatus, 0) << ended.err;

        // A manager takes the clipboard over as the program ends; give it a moment.
        std::string kept;
        for (int i = 0; i < 50 && kept != copied; ++i) {
            kept = Clipboard();
            if (kept != copied) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ(kept == copied, withManager) << kept;
    }
}

}  // namespace
}  // namespace velmora::test
