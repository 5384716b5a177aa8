// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Runs made in the windows are kept in the history as the runner's are, off
// the window's thread, and a history that cannot keep them is named in the
// run's box.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>

#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include "depth_dialog_support.h"
#include "history/result_store.h"
#include "tests/support/history_writer.h"
#include "ui/sustained_dialog.h"

namespace velmora::test {
namespace {

// Runs benchmarks in the main and queue depth windows, then opens the same history file with a
// ResultStore of its own to see what was kept. The constructor points the windows' options at a
// store in a scratch directory before any window is made, so each test starts with no runs. Two
// tests get in the way of the keeping, one with a file where the store's folder belongs and one
// with a writer holding the store, and check what the window does meanwhile and afterwards.
class WindowHistoryTest : public DepthDialogFixture {
protected:
    WindowHistoryTest()
    {
        m_depthOptions.sustained.history.storePath = storePath();
        m_depthOptions.sustained.files = &m_files;
        m_depthOptions.sustained.tick = &m_tick;
        m_depthOptions.sustained.probeStack = localDiskStack;
    }
    // The "velmora" folder is not made here, which lets a test put a plain file in its place.
    std::string storePath() const { return m_home.path() + "/velmora/results.sqlite3"; }

    ScratchDir m_home;
};

TEST_F(WindowHistoryTest, AClassicRunIsKeptWithItsScoresAndReport)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    QTest::mouseClick(&get("m_btn2K"), Qt::LeftButton);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(dlg.findChild<QMessageBox*>(), nullptr);

    ResultStore store(storePath());
    // Asks by the scratch directory's path, so a run kept under another drive would not be found.
    const std::vector<KeptRun> runs = store.runs(m_scratch.path());
    ASSERT_EQ(runs.size(), 1u);
    const KeptRun& run = runs[0];
    EXPECT_EQ(run.source, kFromWindow);
    EXPECT_EQ(run.summary.kind, "classic");
    const RunFigure* twoK = findFigure(run.summary, "2k", "opsPerMin");
    ASSERT_NE(twoK, nullptr);
    // Compared exactly: the history keeps the figure the window holds, not a rounded one.
    EXPECT_EQ(twoK->value, dlg.getValue(kScore2K));
    EXPECT_NE(run.report.find("Drive " + m_scratch.path() + "\n"), std::string::npos) << run.report;
    EXPECT_EQ(run.report.find('\r'), std::string::npos);
    const auto json = nlohmann::ordered_json::parse(run.json);
    // Only the 2K button was clicked, so only that test may be listed as selected.
    EXPECT_EQ(json.at("selected"), nlohmann::ordered_json::array({"2k"}));
    EXPECT_EQ(json.at("units"), "ops");
    EXPECT_FALSE(json.at("startedAt").get<std::string>().empty());
}

TEST_F(WindowHistoryTest, AQueueDepthRunIsKeptWithItsTable)
{
    DepthDialog& depth = openDepth();
    inDepth<QComboBox>("m_comboSize").setCurrentIndex(0);
    // The first choice is one second, as the "seconds" of 1 in the kept JSON shows below.
    inDepth<QComboBox>("m_comboSeconds").setCurrentIndex(0);
    const TestRow& row = *rowOf(depthTests(), kScoreSeq1mQ8T1Read);
    // The mask holds this one row, so a single test runs and its token finds the figure in the
    // summary.
    depth.startRun(maskOf(row, depthTests()));
    ASSERT_TRUE(waitForDepthIdle(depth));

    ResultStore store(storePath());
    const std::vector<KeptRun> runs = store.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].summary.kind, "depth");
    EXPECT_EQ(runs[0].source, kFromWindow);
    const RunFigure* speed = findFigure(runs[0].summary, std::string(row.token), "mbPerSec");
    ASSERT_NE(speed, nullptr);
    EXPECT_GT(speed->value, 0);
    EXPECT_NE(runs[0].report.find(std::string(row.caption)), std::string::npos) << runs[0].report;
    EXPECT_EQ(nlohmann::ordered_json::parse(runs[0].json).at("seconds"), 1);
}

// Stop during the first test: the run is kept with what it measured, marked
// stopped, and the history window lists it so.
TEST_F(WindowHistoryTest, AStoppedRunIsKeptMarkedStopped)
{
    // Set before openDepth(), so that the window is made with the engine that holds.
    m_depthOptions.engineFactory = &m_held;
    DepthDialog& depth = openDepth();
    inDepth<QComboBox>("m_comboSize").setCurrentIndex(0);
    QTest::mouseClick(&depth.scoreButton(kScoreDepthAll), Qt::LeftButton);
    // Stop is clicked only once the engine is holding inside a test; earlier, the click could come
    // before there was anything to stop.
    ASSERT_TRUE(pumpUntil([this] { return m_held.holding(); }));
    QTest::mouseClick(&inDepth("m_btnStop"), Qt::LeftButton);
    ASSERT_TRUE(waitForDepthIdle(depth));

    ResultStore store(storePath());
    const std::vector<KeptRun> runs = store.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].summary.stopped);
    EXPECT_TRUE(nlohmann::ordered_json::parse(runs[0].json).at("cancelled").get<bool>());

    HistoryDialog history(nullptr, m_depthOptions.sustained.history);
    history.setDrive(nullptr);
    // The history window reads apart from this call, so its text is looked at only when the
    // reading is over.
    ASSERT_TRUE(pumpUntil([&] { return !history.isReading(); }));
    EXPECT_TRUE(history.shownText().contains(QStringLiteral("(stopped)")))
        << history.shownText().toStdString();
}

TEST_F(WindowHistoryTest, AHistoryThatCannotKeepTheRunIsNamedInItsBox)
{
    // Opening a path below a plain file fails with ENOTDIR, the "Not a directory" expected in the
    // box.
    std::ofstream(m_home.path() + "/velmora") << "a file where the folder should be";
    BenchDialog& dlg = makeDialog();
    dlg.show();
    QTest::mouseClick(&get("m_btn2K"), Qt::LeftButton);
    ASSERT_TRUE(waitForIdle());
    // The box may come after the window is idle, so events are run until it is there.
    ASSERT_TRUE(pumpUntil([&] { return dlg.findChild<QMessageBox*>() != nullptr; }, 5000));
    const QString text = dlg.findChild<QMessageBox*>()->text();
    EXPECT_TRUE(text.contains(QStringLiteral("cannot keep runs in"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Not a directory"))) << text.toStdString();
    EXPECT_GT(dlg.getValue(kScore2K), 0) << "the run's own result stands";
}

// Keeping the run waits for another program writing the history, on the
// worker: the window's events go on, and the run ends (runEnded, the box)
// once it is kept.
TEST_F(WindowHistoryTest, AWriterHoldingTheHistoryDoesNotHoldTheWindow)
{
    // Makes the history file and closes it again before the writer takes its lock, so the run
    // meets a history that exists but is held.
    ASSERT_TRUE(ResultStore(storePath()).isOpen());
    HistoryWriter writer(storePath());
    ASSERT_TRUE(writer.holding());
    BenchDialog& dlg = makeDialog();
    int ended = 0;
    QObject::connect(&dlg, &BenchDialog::runEnded, &dlg, [&] { ++ended; });
    dlg.show();
    QTest::mouseClick(&get("m_btn2K"), Qt::LeftButton);
    // The score shows that the measuring is done; from here on only the keeping can hold back the
    // run's end.
    ASSERT_TRUE(pumpUntil([&] { return dlg.getValue(kScore2K) > 0; }));

    // Well under the ten seconds the writer's lock is waited for.
    constexpr auto kLongestTurn = std::chrono::seconds(3);
    auto longest = std::chrono::steady_clock::duration{};
    // Runs events for a second and keeps the longest turn. A turn is asked to take about 10 ms, so
    // a window stuck on the writer for ten seconds would go far past the three allowed.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
         std::chrono::steady_clock::now() < until;) {
        const auto turn = std::chrono::steady_clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        longest = std::max(longest, std::chrono::steady_clock::now() - turn);
    }
    EXPECT_LT(longest, kLongestTurn) << "the window waited for the writer";
    // Checked while the writer still holds the history, which is why the count must be zero
    // although the score is shown.
    EXPECT_EQ(ended, 0) << "the run ended before it was kept";

    writer.release();
    // Exactly one end: the run is kept once the lock is free, and the signal follows.
    ASSERT_TRUE(pumpUntil([&] { return ended == 1; }, 5000));
    EXPECT_EQ(ResultStore(storePath()).runs().size(), 1u);
    EXPECT_EQ(dlg.findChild<QMessageBox*>(), nullptr);
}

}  // namespace
}  // namespace velmora::test
