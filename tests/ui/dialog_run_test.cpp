// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Runs in the window: a real copy test on a scratch directory, the state of
// the window while a run goes on, closing during a run, and failures.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include <QAccessible>
#include <QClipboard>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "controls/hint_window.h"
#include "dialog_support.h"
#include "tests/support/text_lines.h"

namespace velmora::test {
namespace {

class DialogRunTest : public DialogFixture {
protected:
    // Earlier scores: the run's composites must count them.
    void setEarlierScores()
    {
        const std::pair<ScoreId, int32_t> earlier[] = {
            {kScoreWrite, 100}, {kScoreRead, 120}, {kScoreRandomRead, 30}, {kScoreRandomWrite, 25},
            {kScore32K, 150},   {kScore256K, 60},  {kScoreVariable, 9}};
        for (const auto& [id, value] : earlier) m_dialog->setValue(id, value);
    }
};

TEST_F(DialogRunTest, TwoKRunStoresItsScoreAndRecomputesTheComposites)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    setEarlierScores();

    QTest::mouseClick(&get("m_btn2K"), Qt::LeftButton);
    EXPECT_TRUE(dlg.isBusy());
    ASSERT_TRUE(waitForIdle());

    const int32_t twoK = dlg.getValue(kScore2K);
    EXPECT_GT(twoK, 0);
    int32_t kbPerSec = 0, opsPerMin = 0;
    dlg.scoreButton(kScore2K).getPair(&kbPerSec, &opsPerMin);
    EXPECT_GT(kbPerSec, 0);
    EXPECT_EQ(opsPerMin, twoK);  // "Operation/min" was checked
    EXPECT_EQ(opsPerMin % 6, 0);

    EXPECT_EQ(dlg.getValue(kScoreDisk), (275 + 1) >> 2);
    EXPECT_EQ(dlg.getValue(kScoreCopy), (twoK + 150 + 60 + 9 + 1) >> 2);
    EXPECT_EQ(dlg.getValue(kScoreAll), (275 + twoK + 219 + 1) >> 3);
    EXPECT_EQ(dlg.getValue(kScoreRead), 120);

    // The controls are enabled again, the four drive tests now as well.
    for (const char* member : {"m_btnRead", "m_btnWrite", "m_btnRandomRead", "m_btnRandomWrite",
                               "m_btnAll", "m_btn2K", "m_comboDrive", "m_comboSize"}) {
        EXPECT_TRUE(get(member).isEnabled()) << member;
    }
    EXPECT_EQ(bandOf(dlg.scoreButton(kScore2K)), QColor(212, 233, 255));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("VELMORA"));
    EXPECT_EQ(m_files.calls[Call::CreateDirectory], 1);
    EXPECT_TRUE(m_scratch.tree().empty());
    EXPECT_EQ(dlg.findChild<QMessageBox*>(), nullptr);
}

// Runs per test, chosen from the background menu: 2K measured three times
// shows the median of its runs; its hint, screen-reader text and the box give
// the interval, and the report's 13 lines are followed by it. One run again:
// the 13 lines alone and no interval left on the button.
TEST_F(DialogRunTest, RunsPerTestFromTheMenuRepeatAndGiveTheInterval)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    const auto copiedReport = [this] {
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(&get("m_btnCopyText"), Qt::LeftButton);
        return QGuiApplication::clipboard()->text().remove(QLatin1Char('\r')).toStdString();
    };
    const auto choose = [&dlg](const QString& text) {
        const std::unique_ptr<QMenu> menu = dlg.createContextMenu();
        const auto* runs = menu->findChild<QMenu*>(QStringLiteral("runsMenu"));
        ASSERT_NE(runs, nullptr);
        for (QAction* action : runs->actions())
            if (action->text() == text) return action->trigger();
        FAIL() << text.toStdString();
    };
    choose(QStringLiteral("3 runs"));
    EXPECT_EQ(dlg.repeatPlan().runs, 3u);
    dlg.startRun(kMask2K);
    ASSERT_TRUE(waitForIdle());

    EXPECT_EQ(m_files.calls[Call::CreateDirectory], 1);
    ScoreButton& button = dlg.scoreButton(kScore2K);
    const QString hint = button.accessibleDescription();
    const QLocale locale;
    EXPECT_TRUE(hint.startsWith(locale.toString(dlg.getValue(kScore2K)) +
                                QStringLiteral(" operations per minute, 95 % between ")))
        << hint.toStdString();
    EXPECT_TRUE(hint.endsWith(QStringLiteral(" over 3 runs"))) << hint.toStdString();
    // The same text is the button's hint.
    auto* tip = dlg.findChild<HintWindow*>();
    ASSERT_NE(tip, nullptr);
    const QPointF inside(5, 5);
    QEnterEvent enter(inside, button.mapTo(&dlg, inside), button.mapToGlobal(inside));
    tip->relayEvent(&button, &enter);
    EXPECT_EQ(tip->currentState().currentTool, &button);
    EXPECT_EQ(tip->currentState().hintText, hint);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Description), hint);
    auto* box = dlg.findChild<QMessageBox*>(QStringLiteral("runFailures"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("2K: ") + hint)) << box->text().toStdString();
    box->close();
    const std::vector<std::string> report = linesOf(copiedReport());
    ASSERT_EQ(report.size(), 13u + 3) << copiedReport();
    EXPECT_EQ(report[13], "95% intervals of the runs (Student's t of their mean):");
    EXPECT_EQ(report[14].rfind("2K ", 0), 0u) << report[14];
    EXPECT_NE(report[14].find(" ops/min, 95% "), std::string::npos) << report[14];
    EXPECT_EQ(report[15].rfind("2K ", 0), 0u) << report[15];
    EXPECT_NE(report[15].find(" KB/s, 95% "), std::string::npos) << report[15];

    // Until stable: the fixture's clock makes every run alike, so three do.
    choose(QString::fromUtf8("Until stable (±3 %)"));
    EXPECT_EQ(dlg.repeatPlan().untilStablePercent, 3u);
    dlg.startRun(kMask2K);
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(button.accessibleDescription().endsWith(QStringLiteral(" over 3 runs")))
        << button.accessibleDescription().toStdString();
    if (auto* stable = dlg.findChild<QMessageBox*>(QStringLiteral("runFailures"))) stable->close();

    choose(QStringLiteral("1 run"));
    dlg.startRun(kMask2K);
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(button.accessibleDescription().isEmpty());
    EXPECT_EQ(spoken->text(QAccessible::Description), button.figureText());
    EXPECT_EQ(linesOf(copiedReport()).size(), 13u);
    EXPECT_EQ(dlg.findChild<QMessageBox*>(QStringLiteral("runFailures")), nullptr);
    EXPECT_TRUE(m_scratch.tree().empty());
}

TEST_F(DialogRunTest, CopyResultsShowInTheUnitCheckedWhenTheCopyPhaseStarts)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    QTest::mouseClick(&get<QRadioButton>("m_radioKBPerSec"), Qt::LeftButton);
    dlg.startRun(kMask2K);
    ASSERT_TRUE(waitForIdle());
    int32_t kbPerSec = 0, opsPerMin = 0;
    dlg.scoreButton(kScore2K).getPair(&kbPerSec, &opsPerMin);
    EXPECT_GT(kbPerSec, 0);
    EXPECT_EQ(dlg.getValue(kScore2K), kbPerSec);
}

// While the worker is held inside the copy test: the title names the test, the
// test controls are disabled, the radios and icon buttons are not, a second
// press and Escape do nothing.
TEST_F(DialogRunTest, WhileARunGoesOn)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    setEarlierScores();
    holdAtFirstCopy();
    dlg.startRun(kMask2K);
    ASSERT_TRUE(pumpUntil([this] { return m_gate.reached(); }));

    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("VELMORA - 2K (1/1)"));
    for (const char* member : {"m_btnAll", "m_btnDisk", "m_btnCopy", "m_btn2K", "m_btnVariable",
                               "m_comboDrive", "m_comboSize", "m_comboCopySize"}) {
        EXPECT_FALSE(get(member).isEnabled()) << member;
    }
    EXPECT_EQ(bandOf(dlg.scoreButton(kScoreAll)), QColor(192, 113, 155));
    for (const char* member :
         {"m_radioOpsPerMin", "m_radioKBPerSec", "m_btnPrint", "m_btnCopyText", "m_btnVersion"}) {
        EXPECT_TRUE(get(member).isEnabled()) << member;
    }

    dlg.startRun(kMaskCopy);  // past the disabled button, straight to the handler
    QTest::keyClick(&get("m_radioKBPerSec"), Qt::Key_Escape);
    EXPECT_FALSE(dlg.close());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.isBusy());

    m_gate.open();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(m_files.calls[Call::CreateDirectory], 1);  // one run only
    EXPECT_EQ(dlg.getValue(kScore32K), 150);             // the second press ran nothing
    EXPECT_TRUE(dlg.isVisible());

    // Idle again, Escape closes.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

// The run disables the control that has the focus and Qt moves the focus on
// (to the Copy icon button); when the run ends the focus goes back, so Space
// on a test button repeats the test. A control the run leaves enabled keeps it.
TEST_F(DialogRunTest, TheFocusReturnsToTheControlThatHadItWhenTheRunStarted)
{
    const struct {
        const char* member;
        uint32_t mask;  // the run started with the focus there
    } cases[] = {
        {"m_btn2K", kMask2K},
        {"m_btnCopy", kMaskCopy},
        {"m_comboCopySize", kMask2K},
        {"m_radioKBPerSec", kMask2K},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        BenchDialog& dlg = makeDialog();
        int runs = 0;
        QObject::connect(&dlg, &BenchDialog::runEnded, &dlg, [&] { ++runs; });
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        QWidget& control = get(c.member);
        control.setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &control);

        dlg.startRun(c.mask);
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(QApplication::focusWidget(), &control)
            << "focus on " << QApplication::focusWidget()->objectName().toStdString();

        if (qobject_cast<ScoreButton*>(&control)) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            ASSERT_TRUE(waitForIdle());
            EXPECT_EQ(runs, 2) << "Space repeated the test";
        }
    }
}

// Return and Enter are the dialog's OK, also with the focus on a score or
// icon button: the dialog ends and no run starts.
TEST_F(DialogRunTest, ReturnOnAFocusedButtonAcceptsTheDialog)
{
    for (const char* member : {"m_btnAll", "m_btnCopyText"}) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(member) + (key == Qt::Key_Return ? " Return" : " Enter"));
            BenchDialog& dlg = makeDialog();
            int runs = 0;
            QObject::connect(&dlg, &BenchDialog::runEnded, &dlg, [&] { ++runs; });
            QTimer::singleShot(0, &dlg, [&] {
                get(member).setFocus();
                QTest::keyClick(&get(member), key,
                                key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            });
            EXPECT_EQ(dlg.exec(), QDialog::Accepted);
            EXPECT_EQ(runs, 0);
            EXPECT_FALSE(dlg.isBusy());
        }
    }
}

// Return during a run: the window goes at once, the dialog's modal loop ends
// only after the run has ended and removed its files.
TEST_F(DialogRunTest, ReturnDuringARunEndsTheDialogAfterTheRun)
{
    BenchDialog& dlg = makeDialog();
    holdAtFirstCopy();
    bool hiddenWhileBusy = false;
    QTimer::singleShot(0, &dlg, [&] {
        dlg.startRun(kMask2K);
        pumpUntil([this] { return m_gate.reached(); });
        QTimer::singleShot(50, [this] { m_gate.open(); });
        QTest::keyClick(&get("m_radioOpsPerMin"), Qt::Key_Return);
    });
    QObject::connect(&dlg, &BenchDialog::runEnded, &dlg,
                     [&] { hiddenWhileBusy = !dlg.isVisible(); });

    const int result = dlg.exec();

    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(hiddenWhileBusy);
    EXPECT_FALSE(dlg.isBusy());
    EXPECT_GT(dlg.getValue(kScore2K), 0);
    EXPECT_TRUE(m_scratch.tree().empty());
}

// A drive root with no directory: nothing is tested, the scores stay, the
// controls come back, and one box names the path and the system's reason.
TEST_F(DialogRunTest, FailuresAreListedInOneBox)
{
    const std::string missing = m_scratch.path() + "/missing";
    BenchDialog& dlg = makeDialog({driveAt(missing)});
    dlg.show();
    setEarlierScores();
    dlg.startRun(kMaskAll);
    ASSERT_TRUE(waitForIdle());

    const QList<QMessageBox*> boxes = dlg.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    const QString text = boxes.front()->informativeText();
    EXPECT_TRUE(text.contains(QString::fromStdString(missing))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("No such file or directory"))) << text.toStdString();
    EXPECT_EQ(dlg.getValue(kScoreRead), 120);
    EXPECT_EQ(dlg.getValue(kScoreDisk), 0);
    EXPECT_TRUE(get("m_btnAll").isEnabled());
    boxes.front()->close();
}

// A call that fails inside a test is reported with the test's name.
TEST_F(DialogRunTest, FailureInsideATestNamesTheTest)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    m_files.fault = [](Call call, const std::string&, int) {
        return call == Call::WriteWholeFileBuffered ? ENOSPC : 0;
    };
    dlg.startRun(kMask2K);
    ASSERT_TRUE(waitForIdle());
    auto* box = dlg.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    const QString text = box->informativeText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("2K: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("No space left on device"))) << text.toStdString();
    EXPECT_EQ(dlg.getValue(kScore2K), 0);
    EXPECT_TRUE(m_scratch.tree().empty());
    box->close();
}

// What a killed run left in the drive root is named in the box after the
// run; its button removes that and nothing else, and says what it kept and why.
TEST_F(DialogRunTest, LeftoversOfAnEarlierRunAreNamedAndRemovedFromTheBox)
{
    const std::string leftover = m_scratch.path() + "/TRUSKEL.0000BEEF";
    const std::string decoy = m_scratch.path() + "/TRUSKEL.0000CAFE";
    for (const std::string& directory : {leftover, decoy})
        ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
    std::ofstream(leftover + "/VELMORA.0000BEF0") << std::string(2u << 20, 'x');
    std::ofstream(decoy + "/letter.txt") << "mine";
    const std::vector<std::string> decoyTree = ScratchDir::treeOf(decoy);
    BenchDialog& dlg = makeDialog();
    dlg.show();
    dlg.startRun(kMask2K);
    ASSERT_TRUE(waitForIdle());

    auto* box = dlg.findChild<QMessageBox*>(QStringLiteral("runFailures"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_TRUE(box->text().endsWith(
        QStringLiteral("Left on the drive by earlier runs that could not clean up:")))
        << box->text().toStdString();
    EXPECT_EQ(box->informativeText(), QString::fromStdString(leftover + " (1 file, 2 MB)"));
    auto* remove = box->findChild<QPushButton*>(QStringLiteral("removeLeftovers"));
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);

    EXPECT_EQ(m_scratch.tree(),
              (std::vector<std::string>{"TRUSKEL.0000CAFE", "TRUSKEL.0000CAFE/letter.txt"}));
    EXPECT_EQ(ScratchDir::treeOf(decoy), decoyTree);
    auto* removed = dlg.findChild<QMessageBox*>(QStringLiteral("leftoversRemoved"));
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->informativeText(),
              QString::fromStdString("Removed " + leftover + " (1 file, 2 MB)\nKept " + decoy +
                                     ": it holds letter.txt, which no run makes"));
    removed->close();
}

}  // namespace
}  // namespace velmora::test
