// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Qt's own command-line options reach the window's QApplication: a platform
// that needs no display, a style.

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/built_path.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace velmora::test {
namespace {

// The window started with `options` and no display at all, ended by SIGTERM
// once it has run for a second.
ChildResult runWindowWithoutDisplay(const std::vector<std::string>& options)
{
    ScratchDir home;
    std::vector<std::string> argv{builtPath("ui/velmora")};
    argv.insert(argv.end(), options.begin(), options.end());
    ChildProcess window(ChildOptions{
        argv,
        {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "HOME=" + home.path(),
         "XDG_RUNTIME_DIR=" + home.path(), "XDG_CONFIG_HOME=" + home.path(),
         "ASAN_OPTIONS=detect_leaks=0"},
        home.path()});
    window.pumpUntil([] { return false; }, 1500);
    window.signal(SIGTERM);
    return window.wait(30);
}

TEST(QtOptions, ReachTheWindowsApplication)
{
    const struct {
        const char* name;
        std::vector<std::string> options;
        bool styleRefused;
    } cases[] = {
        {"offscreen, Fusion", {"-platform", "offscreen", "-style", "Fusion"}, false},
        {"offscreen, a style Qt does not have",
         {"-platform", "offscreen", "-style", "NoSuchStyle"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildResult result = runWindowWithoutDisplay(c.options);
        // Running until the signal ended it as a signal ends the window: 128 + SIGTERM.
        EXPECT_EQ(result.exitStatus, 128 + SIGTERM) << result.err;
        EXPECT_EQ(result.err.find("could not connect to display"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("invalid style override 'NoSuchStyle'") != std::string::npos,
                  c.styleRefused)
            << result.err;
    }
}

}  // namespace
}  // namespace velmora::test
