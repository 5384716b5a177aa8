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
        StopSignals::Install(c.repeat);
        EXPECT_FALSE(StopSignals::CancelFlag().load());
        EXPECT_EQ(StopSignals::ExitStatus(), 0);
        EXPECT_EQ(StopSignals::TakeArrived(), 0);

        ASSERT_EQ(std::raise(c.signalNumber), 0);

        EXPECT_TRUE(StopSignals::CancelFlag().load());
        EXPECT_EQ(StopSignals::First(), c.signalNumber);
        EXPECT_EQ(StopSignals::ExitStatus(), 128 + c.signalNumber);
        EXPECT_GE(StopSignals::WakeFd(), 0);
        EXPECT_EQ(StopSignals::TakeArrived(), c.signalNumber);
        EXPECT_EQ(StopSignals::TakeArrived(), 0);
        EXPECT_EQ(HandlerOf(c.signalNumber) != SIG_DFL, c.caughtAgain);

        StopSignals::Restore();
        EXPECT_EQ(HandlerOf(c.signalNumber), SIG_DFL);
        EXPECT_EQ(StopSignals::WakeFd(), -1);
    }
}

// A later signal of another kind is passed on but does not replace the first.
TEST(StopSignals, LaterSignalsArriveButTheFirstStays)
{
    StopSignals::Install(StopSignals::Repeat::Handled);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(std::raise(SIGINT), 0);
    EXPECT_EQ(StopSignals::First(), SIGTERM);
    EXPECT_EQ(StopSignals::TakeArrived(), SIGTERM);
    EXPECT_EQ(StopSignals::TakeArrived(), SIGINT);
    StopSignals::Restore();
}

}  // namespace
}  // namespace velmora
