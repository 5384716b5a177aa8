// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Where every control of the main dialog goes, and the window's own size.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "dialog_support.h"

namespace velmora::test {
namespace {

// Pins the main dialog's geometry in client pixels, so a moved or resized control fails here by
// name. Each test builds its own dialog with makeDialog, which has to come first because get and
// m_dialog look into that dialog. Score buttons are held to literal rectangles, while the right
// column's width is read from the drive list and the other expectations follow from it. Only the
// window test shows the dialog; the others need the layout to be in place before that.
class DialogLayoutTest : public DialogFixture {};

TEST_F(DialogLayoutTest, ScoreButtonsAndRightColumnAnchors)
{
    makeDialog();
    struct Case {
        const char* member;
        QRect geometry;
    };
    // x, y, width, height. Columns step by 125, leaving 2 pixels between buttons, and rows by 50,
    // leaving 10: the fifth column starts at 10 + 4 × 125 = 510.
    const Case cases[] = {
        {"m_btnAll", {10, 37, 123, 40}},         {"m_btnDisk", {10, 87, 123, 40}},
        {"m_btnRead", {135, 87, 123, 40}},       {"m_btnWrite", {260, 87, 123, 40}},
        {"m_btnRandomRead", {385, 87, 123, 40}}, {"m_btnRandomWrite", {510, 87, 123, 40}},
        {"m_btnCopy", {10, 137, 123, 40}},       {"m_btn2K", {135, 137, 123, 40}},
        {"m_btn32K", {260, 137, 123, 40}},       {"m_btn256K", {385, 137, 123, 40}},
        {"m_btnVariable", {510, 137, 123, 40}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(get(c.member).geometry(), c.geometry) << c.member;
    }
    EXPECT_EQ(get("m_comboDrive").pos(), QPoint(640, 87));
    EXPECT_EQ(get("m_comboCopySize").pos(), QPoint(640, 137));

    // One column width for lists and radios: at least 90, and the radios'
    // texts fit.
    const int columnWidthPx = get("m_comboDrive").width();
    EXPECT_GE(columnWidthPx, 90);
    for (const char* member : {"m_comboDrive", "m_comboSize", "m_comboCopySize"}) {
        EXPECT_EQ(get(member).x(), 640) << member;
        EXPECT_EQ(get(member).size(), QSize(columnWidthPx, 24)) << member;
    }
    for (const char* member : {"m_radioOpsPerMin", "m_radioKBPerSec"}) {
        EXPECT_EQ(get(member).x(), 640) << member;
        EXPECT_EQ(get(member).size(), QSize(columnWidthPx, 15)) << member;
        EXPECT_GE(columnWidthPx, get(member).sizeHint().width()) << member;
    }
    EXPECT_EQ(get("m_btnPrint").size(), QSize(68, 24));
}

TEST_F(DialogLayoutTest, ListsAndRadiosStackOnePixelApartAndIconButtonsTouch)
{
    makeDialog();
    // The first pixel row below the control. QRect::bottom() would give y + height - 1, one less,
    // for historical reasons. The drive list at y 87, 24 high, gives 111, so the size list starts
    // at 112.
    const auto bottom = [this](const char* member) {
        const QRect r = get(member).geometry();
        return r.y() + r.height();
    };
    const auto right = [this](const char* member) {
        const QRect r = get(member).geometry();
        return r.x() + r.width();
    };
    EXPECT_EQ(get("m_comboSize").y(), bottom("m_comboDrive") + 1);
    EXPECT_EQ(get("m_radioOpsPerMin").y(), bottom("m_comboCopySize") + 1);
    EXPECT_EQ(get("m_radioKBPerSec").y(), bottom("m_radioOpsPerMin") + 1);

    EXPECT_EQ(get("m_btnPrint").pos(), QPoint(0, 0));
    EXPECT_EQ(get("m_btnCopyText").x(), right("m_btnPrint"));
    EXPECT_EQ(get("m_btnVersion").x(), right("m_btnCopyText"));
    EXPECT_EQ(get("m_btnCopyText").y(), 0);
    EXPECT_EQ(get("m_btnVersion").y(), 0);

    // Nothing reaches past the client area.
    for (QWidget* child : m_dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A child that is a window of its own has its geometry in screen coordinates, which can't
        // be compared with the client area.
        if (child->isWindow()) continue;
        EXPECT_TRUE(m_dialog->rect().contains(child->geometry()))
            << child->objectName().toStdString();
    }
}

TEST_F(DialogLayoutTest, WindowIsFixedCentredAndHasNoMaximiseButton)
{
    BenchDialog& dlg = makeDialog();
    const int driveWidthPx = get("m_comboDrive").width();
    // With the narrowest column allowed, 90, this is 744 × 203.
    EXPECT_EQ(dlg.size(), QSize(640 + driveWidthPx + 14, 203));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(dlg.minimumSize(), dlg.size());
    EXPECT_EQ(dlg.maximumSize(), dlg.size());

    const Qt::WindowFlags flags = dlg.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("VELMORA"));

    dlg.show();
    const QRect screen = dlg.screen()->availableGeometry();
    const QPoint centre = dlg.frameGeometry().center();
    // One pixel of slack, as QRect::center() rounds to whole pixels when a side is even.
    EXPECT_LE(std::abs(centre.x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(centre.y() - screen.center().y()), 1);
}

}  // namespace
}  // namespace velmora::test
