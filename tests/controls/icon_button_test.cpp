// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "controls/icon_button.h"
#include "face_probe.h"

namespace velmora::test {
namespace {

constexpr QRgb kFace = 0xFFC0D5FF;  // RGB(192, 213, 255)
constexpr QRgb kIconRgb = 0xFFFF00FF;

class CountingIconButton : public IconButton {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        IconButton::paintEvent(event);
        ++paints;
    }
};

class IconButtonFace : public ::testing::Test {
protected:
    void SetUp() override
    {
        QPixmap icon(16, 16);
        icon.fill(QColor::fromRgb(kIconRgb));
        button.resize(68, 24);
        button.SetCaptionIcon("Print", icon);
    }

    QRgb Light() const { return button.palette().color(QPalette::Active, QPalette::Light).rgb(); }
    QRgb Dark() const { return button.palette().color(QPalette::Active, QPalette::Dark).rgb(); }

    // The bounding box of the caption's dark pixels right of the icon.
    static QRect CaptionBox(const QImage& face)
    {
        QRect box;
        for (int y = 1; y < face.height() - 1; ++y) {
            for (int x = 21; x < face.width() - 1; ++x) {
                if (qGray(Rgb(face, x, y)) < 120) box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    static QRect IconBox(const QImage& face)
    {
        QRect box;
        for (int y = 0; y < face.height(); ++y) {
            for (int x = 0; x < face.width(); ++x) {
                if (Rgb(face, x, y) == kIconRgb) box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    CountingIconButton button;
};

TEST_F(IconButtonFace, RaisedFaceHasLightTopLeftDarkBottomRightAndIconAtThreeThree)
{
    EXPECT_EQ(button.sizeHint(), QSize(68, 24));
    const QImage face = Face(button);
    for (int x = 0; x <= 67; ++x) EXPECT_EQ(Rgb(face, x, 0), Light()) << x;
    for (int y = 0; y <= 22; ++y) EXPECT_EQ(Rgb(face, 0, y), Light()) << y;
    for (int x = 0; x <= 66; ++x) EXPECT_EQ(Rgb(face, x, 23), Dark()) << x;
    for (int y = 1; y <= 23; ++y) EXPECT_EQ(Rgb(face, 67, y), Dark()) << y;
    EXPECT_EQ(IconBox(face), QRect(3, 3, 16, 16));
    EXPECT_EQ(Rgb(face, 20, 2), kFace);
    EXPECT_EQ(Rgb(face, 1, 22), kFace);

    const QRect caption = CaptionBox(face);
    ASSERT_FALSE(caption.isEmpty());
    // Centred in (19, 0, 68, 24): equal margins up to rounding.
    EXPECT_LE(std::abs((caption.left() - 19) - (67 - caption.right())), 2) << caption.left() << " " << caption.right();
    EXPECT_LE(std::abs(caption.top() - (23 - caption.bottom())), 3);
}

TEST_F(IconButtonFace, PressedReversesBevelMovesIconAndCaptionAndDrawsNoUnderline)
{
    ASSERT_TRUE(ShowActive(button));
    button.clearFocus();
    const QImage up = Face(button);
    button.setFocus();
    ASSERT_TRUE(button.hasFocus());
    button.setDown(true);
    const QImage down = Face(button);

    for (int x = 0; x <= 67; ++x) EXPECT_EQ(Rgb(down, x, 0), Dark()) << x;
    for (int y = 0; y <= 23; ++y) EXPECT_EQ(Rgb(down, 0, y), Dark()) << y;
    for (int x = 1; x <= 67; ++x) EXPECT_EQ(Rgb(down, x, 23), Light()) << x;
    for (int y = 1; y <= 22; ++y) EXPECT_EQ(Rgb(down, 67, y), Light()) << y;
    EXPECT_EQ(IconBox(down), QRect(4, 4, 16, 16));

    const QRect upCaption = CaptionBox(up);
    const QRect downCaption = CaptionBox(down);
    EXPECT_EQ(downCaption.top(), upCaption.top() + 1);
    EXPECT_EQ(downCaption.height(), upCaption.height());
    EXPECT_GE(downCaption.left() - upCaption.left(), 0);
    EXPECT_LE(downCaption.left() - upCaption.left(), 1);
    for (int x = 20; x <= 66; ++x) EXPECT_EQ(Rgb(down, x, 21), kFace) << "no underline at " << x;
}

TEST_F(IconButtonFace, FocusedRaisedButtonDrawsADottedUnderlineUnderTheCaption)
{
    ASSERT_TRUE(ShowActive(button));
    button.setFocus();
    ASSERT_TRUE(button.hasFocus());
    const QImage face = Face(button);
    const QRgb focusRgb = button.palette().color(QPalette::Active, QPalette::Shadow).rgb();
    const int row = 24 - 3;
    const int right = 68 - 7;
    EXPECT_EQ(Rgb(face, right, row), focusRgb);
    EXPECT_EQ(Rgb(face, right + 1, row), kFace);
    int lit = 0;
    for (int x = 0 + 25; x <= right; ++x) {
        const bool isLit = Rgb(face, x, row) == focusRgb;
        lit += isLit;
        if (isLit) {
            EXPECT_NE(Rgb(face, x - 1, row), focusRgb) << "dotted at " << x;
        }
    }
    EXPECT_GE(lit, 15);
    for (int x = 1; x <= 24; ++x) EXPECT_NE(Rgb(face, x, row), focusRgb) << x;
    for (int x = 1; x <= 66; ++x) EXPECT_NE(Rgb(face, x, row - 1), focusRgb) << "one row only, " << x;
}

TEST_F(IconButtonFace, NullCaptionDrawsTheIconAloneAndSettingDoesNotRepaint)
{
    ASSERT_TRUE(ShowActive(button));
    QTRY_VERIFY(button.paints > 0);
    QCoreApplication::processEvents();
    const int paints = button.paints;
    QPixmap icon(16, 16);
    icon.fill(QColor::fromRgb(kIconRgb));
    button.SetCaptionIcon(QString(), icon);
    QCoreApplication::processEvents();
    EXPECT_EQ(button.paints, paints) << "SetCaptionIcon does not repaint";

    button.clearFocus();
    const QImage face = Face(button);
    EXPECT_EQ(IconBox(face), QRect(3, 3, 16, 16));
    EXPECT_TRUE(CaptionBox(face).isEmpty());

    button.SetCaptionIcon("Copy", QPixmap());
    const QImage noIcon = Face(button);
    EXPECT_TRUE(IconBox(noIcon).isEmpty());
    EXPECT_EQ(Rgb(noIcon, 5, 5), kFace);
    EXPECT_FALSE(CaptionBox(noIcon).isEmpty());
}

}  // namespace
}  // namespace velmora::test
