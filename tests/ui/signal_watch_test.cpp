// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A stop signal to the window: the running test stops, the run removes its
// files, the dialog ends and the program can leave with the first signal's
// status; a repeat while it cleans up changes nothing.

#include <gtest/gtest.h>

#include <csignal>

#include <QTimer>

#include "dialog_support.h"
#include "ui/signal_watch.h"

namespace velmora::test {
namespace {

class SignalWatchTest : public DialogFixture {};

TEST_F(SignalWatchTest, InterruptDuringACopyTestRemovesTheFilesAndEndsTheDialog)
{
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU}) {
        SCOPED_TRACE(signalNumber);
        BenchDialog& dlg = makeDialog();
        SignalWatch watch;
        QObject::connect(&watch, &SignalWatch::received, &dlg, &BenchDialog::stopAndClose);
        holdAtFirstCopy();
        QTimer::singleShot(0, &dlg, [&] {
            dlg.startRun(kMask2K);
            pumpUntil([this] { return m_gate.reached(); });
            ASSERT_EQ(std::raise(signalNumber), 0);
            ASSERT_EQ(std::raise(signalNumber), 0);
            ASSERT_EQ(std::raise(SIGINT), 0);
            QTimer::singleShot(50, [this] { m_gate.open(); });
        });

        EXPECT_EQ(dlg.exec(), QDialog::Accepted);
        EXPECT_EQ(watch.firstSignal(), signalNumber);
        EXPECT_FALSE(dlg.isBusy());
        EXPECT_EQ(dlg.getValue(kScore2K), 0);  // the stopped test stores nothing
        EXPECT_TRUE(m_scratch.tree().empty());
        m_gate.reset();
    }
}

// Idle, the dialog simply ends; the default actions return with the watch.
TEST_F(SignalWatchTest, InterruptWhenIdleEndsTheDialog)
{
    BenchDialog& dlg = makeDialog();
    {
        SignalWatch watch;
        QObject::connect(&watch, &SignalWatch::received, &dlg, &BenchDialog::stopAndClose);
        QTimer::singleShot(0, &dlg, [] { std::raise(SIGTERM); });
        EXPECT_EQ(dlg.exec(), QDialog::Accepted);
        EXPECT_EQ(watch.firstSignal(), SIGTERM);
    }
    struct sigaction current {};
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace velmora::test
