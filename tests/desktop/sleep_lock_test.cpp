// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The sleep lock against a stand-in for logind on a private bus: the runner
// and the window take it at the start of a run, with what it blocks, who and
// why, and release it at the end, after a failed test and on Ctrl-C. Without
// a bus, or a bus without logind, a run goes as before and nothing is said.

#include <signal.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "private_bus.h"
#include "tests/support/built_path.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_bus.h"
#include "tests/support/text_lines.h"

namespace velmora::test {
namespace {

const char kLockTaken[] = "login1: inhibit sleep:idle|VELMORA|Drive benchmark running|block\n";
const char kLockReleased[] = "login1: released\n";

size_t countOf(const std::string& text, const std::string& words)
{
    size_t count = 0;
    for (size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1))
        ++count;
    return count;
}

struct LockCase {
    const char* name;
    std::function<std::vector<std::string>(const std::string& drive)> argv;
    int signal;                       // sent once the lock is taken; 0: none
    std::optional<rlim_t> fileLimit;  // a work file past it fails to write
    bool window;                      // stays open after its run: the lock must go while it lives
    int status;
};

std::vector<std::string> runner(const std::string& drive, const char* tests, const char* size)
{
    return {test::builtPath("cli/velmora-cli"), "--drive", drive, "--size", size, "--tests", tests};
}

std::vector<std::string> windowArgs(const std::string& drive, const char* tests)
{
    return {test::builtPath("tests/desktop/desktop_window"), drive, tests};
}

const LockCase kCases[] = {
    {"runner, a whole run",
     [](const std::string& d) { return runner(d, "write", "1"); },
     0,
     {},
     false,
     0},
    {"runner, a failing write", [](const std::string& d) { return runner(d, "write", "4"); }, 0,
     1 << 20, false, 1},
    {"runner, Ctrl-C",
     [](const std::string& d) { return runner(d, "copy", "1"); },
     SIGINT,
     {},
     false,
     130},
    {"window, a whole run",
     [](const std::string& d) { return windowArgs(d, "write"); },
     0,
     {},
     true,
     128 + SIGTERM},
    {"window, Ctrl-C",
     [](const std::string& d) { return windowArgs(d, "copy"); },
     SIGINT,
     {},
     false,
     130},
};

TEST(SleepLock, IsTakenForTheRunAndReleasedAtItsEnd)
{
    for (const LockCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        ASSERT_TRUE(scratch.made());
        PrivateBus bus(scratch.path());
        ASSERT_EQ(bus.problem(), "");
        ScratchDir drive;
        ASSERT_TRUE(drive.made());
        ChildOptions options;
        options.argv = c.argv(drive.path());
        options.extraEnv = {bus.addressAssignment(), "QT_QPA_PLATFORM=offscreen"};
        options.fileSizeLimit = c.fileLimit;
        ChildProcess program(options);

        ASSERT_TRUE(bus.waitForLogin1(kLockTaken, 60000)) << bus.login1Said() << program.err();
        if (c.signal) program.signal(c.signal);
        if (c.window) {
            EXPECT_TRUE(bus.waitForLogin1(kLockReleased, 60000)) << "the lock outlived the run";
            // The run lets the lock go on its worker; the window hears of its end after.
            EXPECT_TRUE(program.pumpUntil(
                [&] { return program.out().find("window: run ended") != std::string::npos; },
                30000))
                << program.out();
            EXPECT_FALSE(program.outputClosed()) << "the window ended with its run";
            program.signal(SIGTERM);
        }
        const ChildResult result = program.wait(120);

        EXPECT_EQ(result.exitStatus, c.status) << result.err;
        EXPECT_TRUE(bus.waitForLogin1(kLockReleased, 10000));
        EXPECT_EQ(countOf(bus.login1Said(), "login1: inhibit"), 1u) << bus.login1Said();
        EXPECT_EQ(countOf(bus.login1Said(), kLockReleased), 1u) << bus.login1Said();
        EXPECT_TRUE(drive.tree().empty()) << ::testing::PrintToString(drive.tree());
    }
}

// No bus at the address, or a bus on which nobody serves logind: the run
// works and nothing speaks of the lock.
TEST(SleepLock, WithoutBusOrLogindRunsAsBeforeAndSaysNothing)
{
    for (const bool busRuns : {false, true}) {
        for (const bool window : {false, true}) {
            SCOPED_TRACE(std::string(busRuns ? "a bus without logind" : "no bus") +
                         (window ? ", window" : ", runner"));
            ScratchDir scratch;
            ASSERT_TRUE(scratch.made());
            std::optional<TestBus> bus;
            if (busRuns) {
                bus.emplace(scratch.path());
                ASSERT_TRUE(bus->problem().empty()) << bus->problem();
            }
            ScratchDir drive;
            ASSERT_TRUE(drive.made());
            ChildOptions options;
            options.argv =
                window ? windowArgs(drive.path(), "write") : runner(drive.path(), "write", "1");
            options.extraEnv = {
                bus ? bus->addressAssignment()
                    : "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + scratch.path() + "/system_bus_socket",
                "QT_QPA_PLATFORM=offscreen"};
            ChildProcess program(options);
            if (window) {
                ASSERT_TRUE(program.pumpUntil(
                    [&] { return program.out().find("window: run ended") != std::string::npos; },
                    60000));
                program.signal(SIGTERM);
            }
            const ChildResult result = program.wait(120);

            EXPECT_EQ(result.exitStatus, window ? 128 + SIGTERM : 0) << result.err;
            // The drive lines may say that no drive service answered on the bus.
            for (const std::string& line : linesBesideDriveFacts(result.err)) {
                for (const char* word : {"bus", "Bus", "login", "inhibit", "Inhibit", "sleep"})
                    EXPECT_EQ(line.find(word), std::string::npos) << result.err;
            }
            EXPECT_TRUE(drive.tree().empty());
        }
    }
}

}  // namespace
}  // namespace velmora::test
