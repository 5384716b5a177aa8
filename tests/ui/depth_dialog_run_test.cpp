// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Runs in the queue-depth dialog: ALL for real on a scratch directory, the
// dialog while a run goes on, closing during a run, and failures.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>

#include "depth_dialog_support.h"

namespace velmora::test {
namespace {

class DepthDialogRunTest : public DepthDialogFixture {
protected:
    // The smallest size and the shortest time.
    DepthDialog& openShortest()
    {
        DepthDialog& depth = openDepth();
        inDepth<QComboBox>("m_comboSize").setCurrentIndex(0);
        inDepth<QComboBox>("m_comboSeconds").setCurrentIndex(0);
        return depth;
    }

    // What ALL runs in the Default preset: each default test's Read, Write
    // and Mix, in run order.
    static std::vector<const TestRow*> windowTests()
    {
        std::vector<const TestRow*> rows;
        for (const TestRow* row : singleTestsInRunOrder(depthTests())) {
            if (row->depth.byDefault) rows.push_back(row);
        }
        return rows;
    }

    // Disabled while a run goes on: the score buttons and the lists; the
    // radios and Copy stay usable.
    static void expectRunState(DepthDialog& depth, bool running)
    {
        for (const char* member : {"m_btnDepthAll", "m_btnSeq1mQ8T1Read", "m_btnRnd4kQ1T1Write",
                                   "m_comboSize", "m_comboSeconds"}) {
            EXPECT_EQ(depth.findChild<QWidget*>(QString::fromLatin1(member))->isEnabled(), !running)
                << member;
        }
        for (const char* member : {"m_radioMbPerSec", "m_radioP99Us", "m_btnCopyText"}) {
            EXPECT_TRUE(depth.findChild<QWidget*>(QString::fromLatin1(member))->isEnabled())
                << member;
        }
        EXPECT_EQ(bandOf(depth.scoreButton(kScoreDepthAll)),
                  running ? QColor(192, 113, 155) : QColor(192, 213, 255));
    }
};

// ALL at 1MB for 1 s each on the real engine: the title counts through the
// eight tests in table order while the controls are disabled; every button
// then shows its MB/s and reads it; Copy gives the report of those figures;
// nothing is left in the directory.
TEST_F(DepthDialogRunTest, AllFillsEveryButtonAndTheReport)
{
    DepthDialog& depth = openShortest();
    QStringList titles;
    QObject::connect(&depth, &QWidget::windowTitleChanged, &depth, [&](const QString& title) {
        if (titles.isEmpty()) expectRunState(depth, true);
        titles << title;
    });
    QTest::mouseClick(&depth.scoreButton(kScoreDepthAll), Qt::LeftButton);
    EXPECT_TRUE(depth.isBusy());
    ASSERT_TRUE(waitForDepthIdle(depth));
    ASSERT_EQ(depth.findChild<QMessageBox*>(), nullptr)
        << depth.findChild<QMessageBox*>()->informativeText().toStdString();

    const std::vector<const TestRow*> tests = windowTests();
    ASSERT_EQ(titles.size(), static_cast<qsizetype>(tests.size()) + 1);
    for (size_t i = 0; i < tests.size(); ++i) {
        EXPECT_EQ(titles[static_cast<qsizetype>(i)],
                  QStringLiteral("VELMORA - %1 (%2/12)")
                      .arg(QString::fromUtf8(tests[i]->caption.data(), tests[i]->caption.size()))
                      .arg(i + 1));
    }
    EXPECT_EQ(titles.back(), QStringLiteral("VELMORA - Queue depth"));
    expectRunState(depth, false);

    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(&inDepth("m_btnCopyText"), Qt::LeftButton);
    const QString report = QGuiApplication::clipboard()->text();
    for (const TestRow* row : tests) {
        SCOPED_TRACE(row->caption);
        const std::optional<DepthFigures> figures = depth.figuresOf(row->score);
        ASSERT_TRUE(figures.has_value());
        EXPECT_GT(figures->mbPerSec, 0);
        EXPECT_GT(figures->p99LatencyUs, 0);
        ScoreButton& button = depth.scoreButton(row->score);
        const ShownFigure shown = shownFigure(figures->mbPerSec);
        EXPECT_EQ(button.getValue(), shown.value);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&button);
        EXPECT_EQ(iface->text(QAccessible::Value),
                  QStringLiteral("%1 MB/s").arg(shown.value / std::pow(10.0, shown.decimals), 0,
                                                'f', shown.decimals));
        const QString line = QStringLiteral("\r\n%1 ").arg(QString::fromUtf8(row->caption.data(),
                                                                             row->caption.size()));
        EXPECT_TRUE(report.contains(line)) << report.toStdString();
        EXPECT_FALSE(report.contains(line + QStringLiteral("          -"))) << "measured";
    }
    EXPECT_TRUE(report.contains(QString::fromStdString("Drive    " + m_scratch.path() + "\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Size     1MB\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Seconds  1s\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Engine   io_uring\r\n")) ||
                report.contains(QStringLiteral("Engine   threads\r\n")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("10^6 bytes per second")));
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("\r\nBuffers  (huge|small) pages, \\d+ [KM]iB\r\nSeed     \\d+\r\n"))
            .match(report)
            .hasMatch())
        << report.toStdString();
    EXPECT_TRUE(m_scratch.tree().empty());
}

// The focus comes back to the button that ran. A report holds one run's
// figures: after a second run, the first run's
// figure shows faint on its button and "-" in the report, which names the
// storage and the latest run's cache verdicts.
TEST_F(DepthDialogRunTest, AReportHoldsOneRunsFiguresAndEarlierOnesShowStale)
{
    DepthDialog& depth = openShortest();
    const std::vector<const TestRow*> tests = windowTests();
    const TestRow& first = *tests.at(1);
    const TestRow& second = *tests.at(2);
    depth.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&depth));
    depth.scoreButton(first.score).setFocus();
    depth.startRun(maskOf(first, depthTests()));
    ASSERT_TRUE(waitForDepthIdle(depth));
    EXPECT_FALSE(depth.scoreButton(first.score).isStale());
    // The focus is back on the test that ran, so Space repeats it.
    EXPECT_EQ(QApplication::focusWidget(), &depth.scoreButton(first.score));
    depth.startRun(maskOf(second, depthTests()));
    ASSERT_TRUE(waitForDepthIdle(depth));

    EXPECT_TRUE(depth.scoreButton(first.score).isStale());
    EXPECT_FALSE(depth.scoreButton(second.score).isStale());
    EXPECT_EQ(depth.scoreButton(first.score).accessibleDescription(),
              QStringLiteral("From an earlier run"));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(&inDepth("m_btnCopyText"), Qt::LeftButton);
    const QString report = QGuiApplication::clipboard()->text();
    auto row = [](const TestRow& test) {
        return QStringLiteral("\r\n%1 ").arg(QString::fromUtf8(test.caption.data(),
                                                               test.caption.size()));
    };
    EXPECT_TRUE(report.contains(QRegularExpression(QRegularExpression::escape(row(first)) +
                                                   QStringLiteral(" *-  "))))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QRegularExpression(QRegularExpression::escape(row(second)) +
                                                    QStringLiteral(" *-  "))))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("\r\nStorage  ext4\r\n"))) << report.toStdString();
}

// While a test is held: a second press and Escape do nothing, the close
// button is refused; released, the run ends with every button filled.
TEST_F(DepthDialogRunTest, WhileARunGoesOn)
{
    m_depthOptions.engineFactory = &m_held;
    DepthDialog& depth = openShortest();
    QTest::mouseClick(&depth.scoreButton(kScoreDepthAll), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return m_held.holding(); }));

    EXPECT_EQ(depth.windowTitle(), QStringLiteral("VELMORA - SEQ1M Q8T1 Read (1/12)"));
    expectRunState(depth, true);
    depth.startRun(rowOf(depthTests(), kScoreSeq1mQ1T1Read)->maskBit);
    QTest::keyClick(&inDepth("m_radioIops"), Qt::Key_Escape);
    EXPECT_FALSE(depth.close());
    EXPECT_TRUE(depth.isVisible());
    EXPECT_TRUE(depth.isBusy());

    m_held.release();
    ASSERT_TRUE(waitForDepthIdle(depth));
    EXPECT_EQ(m_held.measured(), 12);
    for (const TestRow* row : windowTests())
        EXPECT_TRUE(depth.figuresOf(row->score).has_value()) << row->caption;
    EXPECT_TRUE(m_scratch.tree().empty());
    QTest::keyClick(&depth, Qt::Key_Escape);
    EXPECT_FALSE(depth.isVisible());
}

// The NVMe preset, three runs per test and R30/W70: ALL measures the four
// shown tests' Read, Write and Mix three times each with that share of reads;
// each button shows its median and names the spread in its hint, and the
// report says how it was measured.
TEST_F(DepthDialogRunTest, PresetRunsAndMixReachTheRunAndItsReport)
{
    m_depthOptions.engineFactory = &m_held;
    DepthDialog& depth = openShortest();
    const auto choose = [this](const char* list, const char* text) {
        QComboBox& combo = inDepth<QComboBox>(list);
        combo.setCurrentIndex(combo.findText(QString::fromLatin1(text)));
        ASSERT_EQ(combo.currentText(), QString::fromLatin1(text)) << list;
    };
    choose("m_comboPreset", "NVMe");
    choose("m_comboRuns", "3 runs");
    choose("m_comboMix", "R30/W70");
    QStringList titles;
    QObject::connect(&depth, &QWidget::windowTitleChanged, &depth,
                     [&](const QString& title) { titles << title; });
    m_held.release();
    QTest::mouseClick(&depth.scoreButton(kScoreDepthAll), Qt::LeftButton);
    ASSERT_TRUE(waitForDepthIdle(depth));

    EXPECT_EQ(m_held.measured(), 12 * 3);
    EXPECT_EQ(m_held.mixReadPercent(), 30u);
    EXPECT_EQ(titles.front(), QStringLiteral("VELMORA - SEQ1M Q8T1 Read, run 1 of 3 (1/12)"));
    for (const ScoreId id : {kScoreSeq128kQ32T1Read, kScoreRnd4kQ32T16Write, kScoreRnd4kQ1T1Mix}) {
        ASSERT_TRUE(depth.figuresOf(id).has_value());
    }
    EXPECT_FALSE(depth.figuresOf(kScoreSeq1mQ1T1Read).has_value()) << "not in the preset";
    // SEQ1M Q8T1 Read: the first three measurements, 100, 200 and 300 ms of
    // 1000 MiB transfers; the median the middle one.
    EXPECT_NEAR(depth.figuresOf(kScoreSeq1mQ8T1Read)->mbPerSec, 1000.0 * 1048576 / 0.2 / 1e6, 0.01);
    // The runs' mean 6408 MB/s ± t(0.975, 2) 4.303 · 3638 / √3, its low end held at 0.
    EXPECT_EQ(depth.scoreButton(kScoreSeq1mQ8T1Read).accessibleDescription(),
              QStringLiteral("Median of 3 runs: %1 to %2 MB/s. %3 MB/s, 95 % between 0 and %4 "
                             "over 3 runs")
                  .arg(QLocale().toString(3495), QLocale().toString(10486),
                       QLocale().toString(5243), QLocale().toString(15445)));

    const std::string report = depth.buildCurrentReport();
    EXPECT_NE(report.find("\r\nRuns     3 per test, the median shown\r\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("\r\nMix      R30/W70\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("MB/s of the runs"), std::string::npos) << report;
    EXPECT_NE(report.find(" 3495.25..10485.76\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nRND4K Q32T16 Mix "), std::string::npos) << report;
    EXPECT_EQ(report.find("SEQ1M Q1T1"), std::string::npos) << report;
    EXPECT_TRUE(m_scratch.tree().empty());
}

// In rounds until steady, a test whose rounds slow by n × 100 ms each never
// settles: 25 rounds, its button says so with the interval of the last five,
// the box after the run gives the interval, and the rounds window draws them
// with the last five shaded. Until stable gives up after nine runs.
TEST_F(DepthDialogRunTest, SteadyStateRoundsReachTheButtonTheBoxAndTheRoundsWindow)
{
    m_depthOptions.engineFactory = &m_held;
    DepthDialog& depth = openShortest();
    QComboBox& runs = inDepth<QComboBox>("m_comboRuns");
    runs.setCurrentIndex(runs.findText(QStringLiteral("Steady state")));
    ASSERT_GE(runs.currentIndex(), 0);
    EXPECT_EQ(depth.roundsWindow(), nullptr);
    m_held.release();
    QTest::mouseClick(&depth.scoreButton(kScoreSeq1mQ1T1Read), Qt::LeftButton);
    ASSERT_TRUE(waitForDepthIdle(depth));

    EXPECT_EQ(m_held.measured(), 25);
    const QString description = depth.scoreButton(kScoreSeq1mQ1T1Read).accessibleDescription();
    EXPECT_TRUE(description.startsWith(QStringLiteral("Not steady in 25 rounds. ")))
        << description.toStdString();
    EXPECT_TRUE(description.endsWith(QStringLiteral(" over 5 rounds")))
        << description.toStdString();
    auto* box = depth.findChild<QMessageBox*>(QStringLiteral("runFailures"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(
        QStringLiteral("Each test in rounds shows the average of its last five rounds:\n"
                       "SEQ1M Q1T1 Read: ") +
        description.section(QStringLiteral(". "), 1)))
        << box->text().toStdString();
    box->close();
    const std::string report = depth.buildCurrentReport();
    EXPECT_NE(report.find("in rounds until steady"), std::string::npos) << report;

    RoundsDialog* window = depth.roundsWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const ChartedRounds& shown = window->chart().rounds();
    EXPECT_EQ(shown.title, QStringLiteral("SEQ1M Q1T1 Read"));
    ASSERT_EQ(shown.iops.size(), 25u);
    EXPECT_NEAR(shown.iops[0], 1000 / 0.1, 1e-6);
    EXPECT_NEAR(shown.iops[24], 1000 / 2.5, 1e-6);
    EXPECT_FALSE(shown.steady.reached);
    ASSERT_TRUE(shown.steady.window.has_value());
    EXPECT_EQ(shown.steady.window->lastRound, 25u);
    // Drawn: the background under the first round, shaded under the last.
    const QImage face = window->chart().grab().toImage();
    const int plotTopPx = 40;
    EXPECT_NE(face.pixel(face.width() - 30, plotTopPx), face.pixel(80, plotTopPx));
    EXPECT_TRUE(m_scratch.tree().empty());

    // Runs slowing so never come within ±3 %: nine of them.
    runs.setCurrentIndex(runs.findText(QString::fromUtf8("Until ±3 %")));
    m_held.reset();
    m_held.release();
    QTest::mouseClick(&depth.scoreButton(kScoreSeq1mQ1T1Read), Qt::LeftButton);
    ASSERT_TRUE(waitForDepthIdle(depth));
    EXPECT_EQ(m_held.measured(), 9);
    auto* unsettled = depth.findChild<QMessageBox*>(QStringLiteral("runFailures"));
    ASSERT_NE(unsettled, nullptr);
    EXPECT_TRUE(unsettled->text().contains(
        QStringLiteral("Not settled within ±3% in 9 runs: SEQ1M Q1T1 Read")))
        << unsettled->text().toStdString();
    unsettled->close();
    EXPECT_NE(depth.buildCurrentReport().find("until stable within ±3%, at most 9 per test"),
              std::string::npos);
    EXPECT_TRUE(depth.scoreButton(kScoreSeq1mQ1T1Read)
                    .accessibleDescription()
                    .endsWith(QStringLiteral(" over 9 runs")));
    depth.done(QDialog::Rejected);
    EXPECT_FALSE(window->isVisible()) << "closes with the queue-depth window";
}

// Stop, only usable during a run, ends the held test at its next transfer:
// no later test runs, the run removes its files, the controls come back.
TEST_F(DepthDialogRunTest, StopEndsTheRunAndRemovesItsFiles)
{
    m_depthOptions.engineFactory = &m_held;
    DepthDialog& depth = openShortest();
    auto& stop = inDepth("m_btnStop");
    EXPECT_FALSE(stop.isEnabled());
    depth.startRun(maskOf(depthTests().front(), depthTests()));
    ASSERT_TRUE(pumpUntil([this] { return m_held.holding(); }));
    EXPECT_TRUE(stop.isEnabled());

    QTest::mouseClick(&stop, Qt::LeftButton);
    ASSERT_TRUE(waitForDepthIdle(depth));
    EXPECT_EQ(m_held.measured(), 1);
    EXPECT_TRUE(m_scratch.tree().empty());
    EXPECT_FALSE(stop.isEnabled());
    expectRunState(depth, false);
    EXPECT_TRUE(depth.isVisible());
}

// Save writes the report as Copy gives it, whole or not at all; its button
// asks where.
TEST_F(DepthDialogRunTest, SaveWritesTheReportIntoATextFile)
{
    DepthDialog& depth = openShortest();
    depth.startRun(maskOf(*windowTests().at(1), depthTests()));
    ASSERT_TRUE(waitForDepthIdle(depth));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(&inDepth("m_btnCopyText"), Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();

    ScratchDir out;
    const QString path = QString::fromStdString(out.path() + "/report.txt");
    EXPECT_EQ(depth.saveReport(path), std::nullopt);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), copied);
    const QString nowhere = QString::fromStdString(out.path() + "/missing/report.txt");
    EXPECT_NE(depth.saveReport(nowhere), std::nullopt);
    EXPECT_FALSE(QFile::exists(nowhere));

    QTest::mouseClick(&inDepth("m_btnSave"), Qt::LeftButton);
    auto* ask = depth.findChild<QWidget*>(QStringLiteral("saveReportDialog"));
    ASSERT_NE(ask, nullptr);
    ask->close();
}

// Enter in the dialog, or the classic window ending (its Enter, an interrupt),
// during a run: the window goes at once, the held test is stopped, the run
// removes its files, and no later test runs.
TEST_F(DepthDialogRunTest, EndingDuringARunStopsItAndRemovesItsFiles)
{
    const struct {
        const char* how;
        std::function<void(BenchDialog&, DepthDialog&)> end;
    } enders[] = {
        {"Enter in the dialog",
         [](BenchDialog&, DepthDialog& depth) { QTest::keyClick(&depth, Qt::Key_Return); }},
        {"the classic window ends", [](BenchDialog& dlg, DepthDialog&) { dlg.stopAndClose(); }},
    };
    for (const auto& ender : enders) {
        SCOPED_TRACE(ender.how);
        m_depthOptions.engineFactory = &m_held;
        makeDialog();
        DepthDialog& depth = openShortest();
        depth.startRun(maskOf(depthTests().front(), depthTests()));
        ASSERT_TRUE(pumpUntil([this] { return m_held.holding(); }));
        ASSERT_FALSE(m_scratch.tree().empty()) << "the work file is there while the test runs";

        ender.end(*m_dialog, depth);

        EXPECT_FALSE(depth.isVisible());
        EXPECT_FALSE(depth.isBusy());
        EXPECT_EQ(m_held.measured(), 1);
        EXPECT_TRUE(m_scratch.tree().empty());
        m_dialog.reset();
        m_held.reset();
    }
}

// A drive root that does not exist: nothing is tested, the controls come
// back, and one box names the path and the system's reason.
TEST_F(DepthDialogRunTest, FailuresAreListedInOneBox)
{
    const std::string missing = m_scratch.path() + "/missing";
    makeDialog({driveAt(missing)});
    DepthDialog& depth = openShortest();
    depth.startRun(maskOf(depthTests().front(), depthTests()));
    ASSERT_TRUE(waitForDepthIdle(depth));

    const QList<QMessageBox*> boxes = depth.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    const QString text = boxes.front()->informativeText();
    EXPECT_TRUE(text.contains(QString::fromStdString(missing))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("No such file or directory"))) << text.toStdString();
    EXPECT_FALSE(depth.figuresOf(kScoreSeq1mQ8T1Read).has_value());
    expectRunState(depth, false);
    boxes.front()->close();
}

}  // namespace
}  // namespace velmora::test
