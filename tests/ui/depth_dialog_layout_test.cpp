// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The queue-depth dialog's face: opened from the classic window's Depth button
// and its background menu, its buttons made from the depth test table, each
// test's band over its own buttons, and the classic window around the new
// button as it was.

#include <gtest/gtest.h>

#include <map>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

#include "depth_dialog_support.h"
#include "ui/drive_panel.h"

namespace velmora::test {
namespace {

class DepthDialogLayoutTest : public DepthDialogFixture {};

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect rightOf(QWidget& widget)
{
    return QRect(widget.x() + widget.width(), widget.y(), widget.width(), widget.height());
}

// The Depth button sits flush right of Version, as large as the others, and
// nothing of the classic window moved for it (tests/ui/dialog_layout_test.cpp
// holds the rest of the classic places).
TEST_F(DepthDialogLayoutTest, DepthButtonSitsRightOfVersion)
{
    makeDialog();
    EXPECT_EQ(get("m_btnDepth").geometry(), rightOf(get("m_btnVersion")));
    EXPECT_EQ(get("m_btnDepth").geometry(), QRect(204, 0, 68, 24));
    EXPECT_EQ(get<IconButton>("m_btnDepth").caption(), QStringLiteral("Depth"));
    EXPECT_EQ(get("m_btnDepth").accessibleName(), QStringLiteral("Depth"));
}

// The button and the menu entry both open the one dialog, window-modal over
// the classic one and on its selected drive.
TEST_F(DepthDialogLayoutTest, ButtonAndMenuEntryOpenTheDialog)
{
    const struct {
        const char* how;
        std::function<void(BenchDialog&)> open;
    } openers[] = {
        {"button", [this](BenchDialog&) { QTest::mouseClick(&get("m_btnDepth"), Qt::LeftButton); }},
        {"menu",
         [](BenchDialog& dlg) {
             const std::unique_ptr<QMenu> menu = dlg.createContextMenu();
             menu->actions().front()->trigger();
         }},
    };
    for (const auto& opener : openers) {
        SCOPED_TRACE(opener.how);
        BenchDialog& dlg = makeDialog();
        dlg.show();
        opener.open(dlg);
        const QList<DepthDialog*> opened = dlg.findChildren<DepthDialog*>();
        ASSERT_EQ(opened.size(), 1);
        DepthDialog& depth = *opened.front();
        EXPECT_TRUE(depth.isVisible());
        EXPECT_EQ(depth.windowModality(), Qt::NonModal) << "the main window stays usable";
        EXPECT_EQ(depth.windowTitle(), QStringLiteral("VELMORA - Queue depth"));
        EXPECT_TRUE(inDepth<QComboBox>("m_comboDrive")
                        .currentText()
                        .contains(QString::fromStdString(m_scratch.path())));

        depth.reject();
        EXPECT_FALSE(depth.isVisible());
        opener.open(dlg);
        EXPECT_EQ(dlg.findChildren<DepthDialog*>().size(), 1) << "opened again, not made again";
        EXPECT_TRUE(depth.isVisible());
        depth.reject();
    }
}

// The window's background menu, opened from the keyboard on a control,
// offers the last run's card (none yet) and the drive's panel, which reads
// the window's drive.
TEST_F(DepthDialogLayoutTest, TheBackgroundMenuOffersTheCardAndTheDrivePanel)
{
    DepthDialog& depth = openDepth();
    QWidget& control = inDepth("m_btnSave");
    control.setFocus();
    std::map<QString, bool> entries;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) entries[action->text()] = action->isEnabled();
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("Drive information...")) action->trigger();
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                            control.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&control, &event);
    QCoreApplication::processEvents();
    EXPECT_EQ(entries, (std::map<QString, bool>{{QStringLiteral("Save Card..."), false},
                                                {QStringLiteral("Drive information..."), true}}));
    ASSERT_TRUE(pumpUntil([&] { return depth.findChild<DrivePanel*>() != nullptr; }, 30000));
    const QString text = depth.findChild<DrivePanel*>()->text();
    EXPECT_TRUE(text.contains(QStringLiteral("storage: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("conditions: "))) << text.toStdString();
    EXPECT_TRUE(depth.findChild<DrivePanel*>()->windowTitle().contains(
        QString::fromStdString(m_scratch.path())));
    depth.reject();
}

// Each preset shows its four tests, the sequential ones first, two to a
// line: a band naming the test over its Read and Write buttons; under them
// the Mix row, a button per test under one band. Every other test's buttons
// and band are hidden; each button is named after its row.
TEST_F(DepthDialogLayoutTest, EachPresetShowsItsTestsAndTheMixRow)
{
    DepthDialog& depth = openDepth();
    const struct {
        const char* preset;
        std::vector<const char*> tests;  // token, in the window's order
    } presets[] = {
        {"Default", {"seq1m-q8t1", "seq1m-q1t1", "rnd4k-q32t1", "rnd4k-q1t1"}},
        {"NVMe", {"seq1m-q8t1", "seq128k-q32t1", "rnd4k-q32t16", "rnd4k-q1t1"}},
    };
    QComboBox& presetList = inDepth<QComboBox>("m_comboPreset");
    for (const auto& preset : presets) {
        SCOPED_TRACE(preset.preset);
        presetList.setCurrentIndex(presetList.findText(QString::fromLatin1(preset.preset)));
        ASSERT_EQ(presetList.currentText(), QString::fromLatin1(preset.preset));
        for (const TestRow& row : depthTests()) {
            if (isComposite(row)) continue;
            const auto place =
                std::find(preset.tests.begin(), preset.tests.end(), row.depth.testToken);
            const int at = static_cast<int>(place - preset.tests.begin());
            ScoreButton& button = inDepth<ScoreButton>(("m_btn" + std::string(row.name)).c_str());
            QLabel& band = inDepth<QLabel>(("m_band" + std::string(row.depth.testToken)).c_str());
            ASSERT_EQ(button.isVisible(), place != preset.tests.end()) << row.caption;
            EXPECT_EQ(band.isVisible(), button.isVisible()) << row.caption;
            if (!button.isVisible()) continue;
            EXPECT_EQ(button.accessibleName(), fromView(row.caption));
            EXPECT_EQ(button.size(), QSize(123, 40));
            EXPECT_EQ(band.text(),
                      fromView(row.depth.test) + QStringLiteral(" (MB/s)"));  // the unit checked
            EXPECT_EQ(band.geometry(),
                      QRect(135 + 250 * (at % 2), 37 + 66 * (at / 2), 2 * 123 + 2, 15));
            if (row.depth.direction == DepthDirection::Mix) {
                EXPECT_EQ(button.caption(), fromView(row.depth.test));
                EXPECT_EQ(button.geometry(), QRect(135 + 125 * at, 37 + 66 * 2 + 16, 123, 40))
                    << row.caption;
            } else {
                EXPECT_EQ(button.caption(),
                          QString::fromLatin1(depthDirectionText(row.depth.direction)));
                const int slot = row.depth.direction == DepthDirection::Write;
                EXPECT_EQ(button.geometry(), QRect(band.x() + 125 * slot, band.y() + 16, 123, 40))
                    << row.caption;
            }
        }
        QLabel& mixBand = inDepth<QLabel>("m_bandMix");
        EXPECT_EQ(mixBand.text(), QStringLiteral("Mix R70/W30 (MB/s)"));
        EXPECT_EQ(mixBand.geometry(), QRect(135, 37 + 66 * 2, 4 * 125 - 2, 15));
    }
    inDepth<QComboBox>("m_comboMix")
        .setCurrentIndex(inDepth<QComboBox>("m_comboMix").findText("R30/W70"));
    EXPECT_EQ(inDepth<QLabel>("m_bandMix").text(), QStringLiteral("Mix R30/W70 (MB/s)"));
    EXPECT_EQ(depth.scoreButton(depthTests().front().score).caption(), QStringLiteral("ALL"));
    EXPECT_TRUE(depth.scoreButton(depthTests().front().score).isBlank());
}

// A test the table adds to the default group takes its place in the Default
// preset (before RND4K Q32T1: more in flight), its Mix button wraps to a line
// of its own, and the window grows to hold them.
TEST_F(DepthDialogLayoutTest, ATestAddedToTheDefaultGroupGetsItsBlock)
{
    static const std::vector<TestRow> table = [] {
        std::vector<TestRow> rows(std::begin(kDepthTests), std::end(kDepthTests));
        for (TestRow& row : rows) {
            if (row.score == kScoreRnd4kQ32T16Read || row.score == kScoreRnd4kQ32T16Write)
                row.groups |= kGroupDepthDefault;
        }
        return rows;
    }();
    const int defaultHeight = openDepth().height();
    m_dialog.reset();
    m_depthOptions.tests = table;
    DepthDialog& depth = openDepth();

    QLabel& band = inDepth<QLabel>("m_bandrnd4k-q32t16");
    EXPECT_EQ(band.text(), QStringLiteral("RND4K Q32T16 (MB/s)"));
    EXPECT_EQ(band.geometry(), QRect(135, 37 + 66, 248, 15));
    EXPECT_EQ(inDepth("m_btnRnd4kQ32T16Read").geometry(), QRect(135, band.y() + 16, 123, 40));
    EXPECT_EQ(inDepth("m_btnRnd4kQ32T16Write").geometry(), QRect(260, band.y() + 16, 123, 40));
    EXPECT_EQ(inDepth("m_btnRnd4kQ32T1Read").geometry(), QRect(385, band.y() + 16, 123, 40));
    EXPECT_EQ(inDepth("m_btnRnd4kQ1T1Read").geometry(), QRect(135, band.y() + 66 + 16, 123, 40));
    EXPECT_EQ(inDepth("m_btnRnd4kQ1T1Mix").geometry(),
              QRect(135, inDepth("m_btnSeq1mQ8T1Mix").y() + 66, 123, 40));
    EXPECT_GT(depth.height(), defaultHeight);
    EXPECT_TRUE(depth.rect().contains(inDepth("m_btnRnd4kQ1T1Mix").geometry()));
}

// No two controls overlap and none reaches past the client area; the right
// column lines up with the classic one.
TEST_F(DepthDialogLayoutTest, ControlsStayApartAndInsideTheWindow)
{
    DepthDialog& depth = openDepth();
    QComboBox& presets = inDepth<QComboBox>("m_comboPreset");
    for (int preset = 0; preset < presets.count(); ++preset) {
        presets.setCurrentIndex(preset);
        QList<QWidget*> controls;
        for (QWidget* child : depth.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() || child->isHidden()) continue;
            controls << child;
            EXPECT_TRUE(depth.rect().contains(child->geometry()))
                << child->objectName().toStdString();
        }
        for (int i = 0; i < controls.size(); ++i) {
            for (int j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                    << controls[i]->objectName().toStdString() << " and "
                    << controls[j]->objectName().toStdString();
            }
        }
    }
    presets.setCurrentIndex(0);
    EXPECT_GE(depth.minimumWidth(), 640 + inDepth("m_comboSize").width() + 14);
    EXPECT_GT(depth.maximumWidth(), depth.minimumWidth()) << "resizable";
    for (const char* member :
         {"m_comboSize", "m_comboSeconds", "m_comboRuns", "m_comboPreset", "m_comboMix",
          "m_radioMbPerSec", "m_radioIops", "m_radioMeanUs", "m_radioP99Us"}) {
        EXPECT_EQ(inDepth(member).x(), 640) << member;
    }
    EXPECT_EQ(inDepth<QComboBox>("m_comboSeconds").currentText(), QStringLiteral("5s"));
    EXPECT_EQ(inDepth<QComboBox>("m_comboSize").currentText(), QStringLiteral("1000MB"));
    EXPECT_EQ(inDepth<QComboBox>("m_comboRuns").currentText(), QStringLiteral("1 run"));
    EXPECT_EQ(inDepth<QComboBox>("m_comboPreset").currentText(), QStringLiteral("Default"));
    EXPECT_EQ(inDepth<QComboBox>("m_comboMix").currentText(), QStringLiteral("R70/W30"));
    EXPECT_TRUE(inDepth<QRadioButton>("m_radioMbPerSec").isChecked());
}

// While a classic run goes on, neither the Depth button nor the menu entry
// opens the dialog: one run at a time on the drive. Both are back after it.
TEST_F(DepthDialogLayoutTest, NoQueueDepthDuringAClassicRun)
{
    BenchDialog& dlg = makeDialog();
    dlg.show();
    holdAtFirstCopy();
    dlg.startRun(kMask2K);
    ASSERT_TRUE(pumpUntil([this] { return m_gate.reached(); }));
    EXPECT_FALSE(get("m_btnDepth").isEnabled());
    EXPECT_FALSE(dlg.createContextMenu()->actions().front()->isEnabled());
    dlg.onDepth();
    EXPECT_EQ(dlg.findChild<DepthDialog*>(), nullptr);

    m_gate.open();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(get("m_btnDepth").isEnabled());
    EXPECT_TRUE(dlg.createContextMenu()->actions().front()->isEnabled());
}

}  // namespace
}  // namespace velmora::test
