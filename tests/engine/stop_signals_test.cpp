// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The stop-signal handler shared by the runner and the window.

#include "engine/platform/stop_signals.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <string>

namespace velmora {
namespace {

void (*handlerOf(int signalNumber))(int)
{
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

// Each stop signal is noted, sets the flag, asks for 128 + its number and
// wakes the watcher once; a repeat is still caught, so a run that is cleaning
// up is never killed. SIGXFSZ is ignored while the handler is installed.
TEST(StopSignals, EachStopSignalIsNotedAndARepeatIsStillCaught)
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU}) {
        SCOPED_TRACE(signalNumber);
        StopSignals::install();
        EXPECT_FALSE(StopSignals::cancelFlag().load());
        EXPECT_EQ(StopSignals::exitStatus(), 0);
        EXPECT_EQ(StopSignals::takeArrived(), 0);
        EXPECT_EQ(handlerOf(SIGXFSZ), SIG_IGN);

        ASSERT_EQ(std::raise(signalNumber), 0);
        EXPECT_TRUE(StopSignals::cancelFlag().load());
        EXPECT_EQ(StopSignals::first(), signalNumber);
        EXPECT_EQ(StopSignals::exitStatus(), 128 + signalNumber);
        EXPECT_GE(StopSignals::wakeFd(), 0);
        EXPECT_EQ(StopSignals::takeArrived(), signalNumber);
        EXPECT_EQ(StopSignals::takeArrived(), 0);

        ASSERT_EQ(std::raise(signalNumber), 0);  // would end the test program if not caught
        EXPECT_EQ(StopSignals::takeArrived(), signalNumber);
        EXPECT_EQ(StopSignals::exitStatus(), 128 + signalNumber);

        StopSignals::restore();
        EXPECT_EQ(handlerOf(signalNumber), SIG_DFL);
        EXPECT_EQ(handlerOf(SIGXFSZ), SIG_DFL);
        EXPECT_EQ(StopSignals::wakeFd(), -1);
    }
}

// The notice goes to stderr at the first signal only.
TEST(StopSignals, TheNoticeIsWrittenOnceAtTheFirstSignal)
{
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const int savedErr = dup(STDERR_FILENO);
    ASSERT_GE(savedErr, 0);
    ASSERT_EQ(dup2(pipeFds[1], STDERR_FILENO), STDERR_FILENO);

    StopSignals::install("stopping\n");
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(std::raise(SIGINT), 0);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    StopSignals::restore();

    dup2(savedErr, STDERR_FILENO);
    close(savedErr);
    close(pipeFds[1]);
    std::string written;
    char buffer[64];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) written.append(buffer, n);
    close(pipeFds[0]);
    EXPECT_EQ(written, "stopping\n");
}

// A later signal of another kind is passed on but does not replace the first.
TEST(StopSignals, LaterSignalsArriveButTheFirstStays)
{
    StopSignals::install();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(std::raise(SIGINT), 0);
    EXPECT_EQ(StopSignals::first(), SIGTERM);
    EXPECT_EQ(StopSignals::takeArrived(), SIGTERM);
    EXPECT_EQ(StopSignals::takeArrived(), SIGINT);
    StopSignals::restore();
}

}  // namespace
}  // namespace velmora
