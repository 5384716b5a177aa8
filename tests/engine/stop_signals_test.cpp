// The stop-signal handler shared by the runner and the window.

#include "engine/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace velmora {
namespace {

void (*HandlerOf(int signalNumber))(int)
{
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

// The first signal is noted, sets the flag and wakes the watcher once; the
// repeat rule decides whether the next one is still caught.
TEST(StopSignals, FirstSignalIsNotedAndTheRepeatRuleHolds)
{
    const struct {
        StopSignals::Repeat repeat;
        int signalNumber;
        bool caughtAgain;
    } cases[] = {
        {StopSignals::Repeat::Handled, SIGINT, true},
        {StopSignals::Repeat::Handled, SIGHUP, true},
        {StopSignals::Repeat::DefaultAction, SIGTERM, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signalNumber);
        StopSignals::install(c.repeat);
        EXPECT_FALSE(StopSignals::cancelFlag().load());
        EXPECT_EQ(StopSignals::exitStatus(), 0);
        EXPECT_EQ(StopSignals::takeArrived(), 0);

        ASSERT_EQ(std::raise(c.signalNumber), 0);

        EXPECT_TRUE(StopSignals::cancelFlag().load());
        EXPECT_EQ(StopSignals::first(), c.signalNumber);
        EXPECT_EQ(StopSignals::exitStatus(), 128 + c.signalNumber);
        EXPECT_GE(StopSignals::wakeFd(), 0);
        EXPECT_EQ(StopSignals::takeArrived(), c.signalNumber);
        EXPECT_EQ(StopSignals::takeArrived(), 0);
        EXPECT_EQ(HandlerOf(c.signalNumber) != SIG_DFL, c.caughtAgain);

        StopSignals::restore();
        EXPECT_EQ(HandlerOf(c.signalNumber), SIG_DFL);
        EXPECT_EQ(StopSignals::wakeFd(), -1);
    }
}

// A later signal of another kind is passed on but does not replace the first.
TEST(StopSignals, LaterSignalsArriveButTheFirstStays)
{
    StopSignals::install(StopSignals::Repeat::Handled);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(std::raise(SIGINT), 0);
    EXPECT_EQ(StopSignals::first(), SIGTERM);
    EXPECT_EQ(StopSignals::takeArrived(), SIGTERM);
    EXPECT_EQ(StopSignals::takeArrived(), SIGINT);
    StopSignals::restore();
}

}  // namespace
}  // namespace velmora
