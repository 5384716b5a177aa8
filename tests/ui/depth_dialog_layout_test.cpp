// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The queue-depth dialog's face: opened from the classic window's Depth button
// and its background menu, its buttons made from the depth test table, each
// test's band over its own buttons, and the classic window around the new
// button as it was.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

#include "depth_dialog_support.h"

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
        EXPECT_EQ(depth.windowModality(), Qt::WindowModal);
        EXPECT_EQ(depth.windowTitle(), QStringLiteral("VELMORA - Queue depth"));
        EXPECT_TRUE(inDepth<QLabel>("m_labelDrive").text().contains(QString::fromStdString(m_scratch.path())));

        depth.reject();
        EXPECT_FALSE(depth.isVisible());
        opener.open(dlg);
        EXPECT_EQ(dlg.findChildren<DepthDialog*>().size(), 1) << "opened again, not made again";
        EXPECT_TRUE(depth.isVisible());
        depth.reject();
    }
}

// One button per row of the table's ALL and its members, named after the
// row; the rows ALL does not average (Mix, the runner's extra tests) have
// none. Each test's band names it and spans exactly its Read and Write
// buttons, just above them.
TEST_F(DepthDialogLayoutTest, ButtonsAndBandsComeFromTheTable)
{
    DepthDialog& depth = openDepth();
    const TestTable tests = depthTests();
    const TestRow& all = tests.front();
    ASSERT_TRUE(isComposite(all));
    int buttons = 0;
    for (const TestRow& row : tests) {
        const QString member = QStringLiteral("m_btn") + fromView(row.name);
        ScoreButton* button = depth.findChild<ScoreButton*>(member);
        const bool shown = &row == &all || isMemberOf(row, all);
        ASSERT_EQ(button != nullptr, shown) << member.toStdString();
        if (!shown || isComposite(row)) continue;
        ++buttons;
        EXPECT_EQ(button->caption(), QString::fromLatin1(depthDirectionText(row.depth.direction)));
        EXPECT_EQ(button->accessibleName(), fromView(row.caption));
        EXPECT_EQ(button->size(), QSize(123, 40));

        QLabel* band = depth.findChild<QLabel*>(QStringLiteral("m_band") + fromView(row.depth.testToken));
        ASSERT_NE(band, nullptr) << row.caption;
        EXPECT_EQ(band->text(), fromView(row.depth.test) + QStringLiteral(" (MB/s)"));  // the unit checked
        EXPECT_EQ(band->geometry().bottom() + 2, button->y()) << row.caption;
        EXPECT_LE(band->x(), button->x()) << row.caption;
        EXPECT_GE(band->geometry().right(), button->geometry().right()) << row.caption;
        EXPECT_EQ(band->width(), 2 * 123 + 2) << row.caption;
    }
    EXPECT_EQ(buttons, 8);
    EXPECT_EQ(depth.scoreButton(all.score).caption(), QStringLiteral("ALL"));
    EXPECT_TRUE(depth.scoreButton(all.score).isBlank());
}

// A test added to the table's default group gets its block, its band and two
// buttons, and the window grows to hold them.
TEST_F(DepthDialogLayoutTest, ARowPairAddedToTheTableGetsItsBlock)
{
    static const std::vector<TestRow> table = [] {
        std::vector<TestRow> rows(std::begin(kDepthTests), std::end(kDepthTests));
        for (const TestRow& row : kDepthTests) {
            if (row.score != kScoreRnd4kQ32T16Read && row.score != kScoreRnd4kQ32T16Write) continue;
            TestRow shown = row;
            shown.groups = kGroupDepthDefault;
            rows.push_back(shown);
        }
        return rows;
    }();
    const int defaultHeight = openDepth().height();
    m_dialog.reset();
    m_depthOptions.tests = table;
    DepthDialog& depth = openDepth();

    QLabel& band = inDepth<QLabel>("m_bandrnd4k-q32t16");
    EXPECT_EQ(band.text(), QStringLiteral("RND4K Q32T16 (MB/s)"));
    EXPECT_EQ(inDepth("m_btnRnd4kQ32T16Read").geometry(), QRect(135, band.y() + 16, 123, 40));
    EXPECT_EQ(inDepth("m_btnRnd4kQ32T16Write").geometry(), QRect(260, band.y() + 16, 123, 40));
    EXPECT_GT(depth.height(), defaultHeight);
    EXPECT_TRUE(depth.rect().contains(inDepth("m_btnRnd4kQ32T16Write").geometry()));
}

// No two controls overlap and none reaches past the client area; the right
// column lines up with the classic one.
TEST_F(DepthDialogLayoutTest, ControlsStayApartAndInsideTheWindow)
{
    DepthDialog& depth = openDepth();
    QList<QWidget*> controls;
    for (QWidget* child : depth.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || child->isHidden()) continue;
        controls << child;
        EXPECT_TRUE(depth.rect().contains(child->geometry())) << child->objectName().toStdString();
    }
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << controls[i]->objectName().toStdString() << " and " << controls[j]->objectName().toStdString();
        }
    }
    EXPECT_EQ(depth.width(), 640 + inDepth("m_comboSize").width() + 14);
    EXPECT_EQ(depth.minimumSize(), depth.maximumSize());
    for (const char* member : {"m_comboSize", "m_comboSeconds", "m_radioMbPerSec", "m_radioIops",
                               "m_radioMeanUs", "m_radioP99Us"}) {
        EXPECT_EQ(inDepth(member).x(), 640) << member;
    }
    EXPECT_EQ(inDepth<QComboBox>("m_comboSeconds").currentText(), QStringLiteral("5s"));
    EXPECT_EQ(inDepth<QComboBox>("m_comboSize").currentText(), QStringLiteral("1000MB"));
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
