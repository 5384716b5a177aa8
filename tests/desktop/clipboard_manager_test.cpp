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
#include "tests/support/virtual_display.h"

namespace velmora::test {
namespace {

const char* const kReportStart = "***** VELMORA Ver ";

bool onPath(const std::string& program)
{
    return runCommand({"sh", "-c", "command -v " + program}).exitStatus == 0;
}

std::string velmoraProgram()
{
    return test::builtPath("ui/velmora");
}

// One X server of the test's own, on a display number the server picks, and
// a home directory of the test's own for what runs on it.
class DesktopFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xclip", "parcellite"}) {
            if (!onPath(tool))
                GTEST_SKIP() << tool << " is not installed (scripts/test installs it)";
        }
        ASSERT_TRUE(m_home.made());
        ASSERT_EQ(access(velmoraProgram().c_str(), X_OK), 0) << velmoraProgram();
        m_server = std::make_unique<VirtualDisplay>();
        if (!m_server->ready()) GTEST_SKIP() << "Xvfb does not start here: " << m_server->err();
        m_display = m_server->name();
        setenv("DISPLAY", m_display.c_str(), 1);
        m_environment = {"DISPLAY=" + m_display, "HOME=" + m_home.path(),
                         "XDG_CONFIG_HOME=" + m_home.path() + "/config",
                         "XDG_DATA_HOME=" + m_home.path() + "/data",
                         "XDG_CACHE_HOME=" + m_home.path() + "/cache",
                         "XDG_RUNTIME_DIR=" + m_home.path(), "QT_QPA_PLATFORM=xcb",
                         // Under AddressSanitizer: what the X11 and font libraries keep
                         // until exit is not this test's subject.
                         "ASAN_OPTIONS=detect_leaks=0"};
    }

    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv)
    {
        ChildOptions options;
        options.argv = argv;
        options.extraEnv = m_environment;
        options.workingDirectory = m_home.path();
        return std::make_unique<ChildProcess>(options);
    }

    static std::string clipboard()
    {
        return runCommand({"timeout", "10", "xclip", "-o", "-selection", "clipboard"}).out;
    }

    // Presses Copy (the second icon button in the top-left corner) and ends
    // the program with Enter; the clipboard's text while it still ran.
    std::string copyTheReportAndQuit(ChildProcess& velmora)
    {
        const ChildResult found = runCommand({"timeout", "30", "xdotool", "search", "--sync",
                                              "--onlyvisible", "--name", "^VELMORA$"});
        const std::string window = found.out.substr(0, found.out.find('\n'));
        if (window.empty()) return "no window: " + velmora.err();
        runCommand({"xdotool", "windowfocus", "--sync", window});
        runCommand({"xdotool", "mousemove", "--window", window, "100", "10", "click", "1"});
        std::string copied;
        for (int i = 0; i < 100 && copied.rfind(kReportStart, 0) != 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            copied = clipboard();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        runCommand({"xdotool", "windowfocus", window, "key", "Return"});
        return copied;
    }

    ScratchDir m_home;
    std::unique_ptr<VirtualDisplay> m_server;
    std::string m_display;
    std::vector<std::string> m_environment;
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
            manager = start({"parcellite", "-n"});
            std::this_thread::sleep_for(std::chrono::seconds(2));
            if (manager->pumpUntil([&] { return manager->outputClosed(); }, 100))
                GTEST_SKIP() << "parcellite does not run here: " << manager->err();
        }

        const auto velmora = start({velmoraProgram()});
        const std::string copied = copyTheReportAndQuit(*velmora);
        ASSERT_EQ(copied.rfind(kReportStart, 0), 0u) << copied;
        const ChildResult ended = velmora->wait(60);
        ASSERT_EQ(ended.exitStatus, 0) << ended.err;

        // A manager takes the clipboard over as the program ends; give it a moment.
        std::string kept;
        for (int i = 0; i < 50 && kept != copied; ++i) {
            kept = clipboard();
            if (kept != copied) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ(kept == copied, withManager) << kept;
    }
}

}  // namespace
}  // namespace velmora::test
