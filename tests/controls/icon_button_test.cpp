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

// Checks the drawn face of an icon button pixel by pixel, at a fixed size of 68 by 24, in its
// raised, pressed, focused and unfocused states. The fixture gives each test a fresh button with a
// solid icon and a caption. A test sets a state, takes an image through faceOf and compares bevel,
// icon and caption with exact coordinates or small tolerances. Tests that need focus first show
// and activate the window, because a widget in an inactive window does not report focus.
constexpr QRgb kFace = 0xFFC0D5FF;  // RGB(192, 213, 255)
constexpr QRgb kIconRgb = 0xFFFF00FF;

// Counts a paint after the base class has finished drawing, so a rise in the count means a
// completed paint.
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
        m_button.resize(68, 24);
        m_button.setCaptionIcon("Print", icon);
    }

    QRgb light() const { return m_button.palette().color(QPalette::Active, QPalette::Light).rgb(); }
    QRgb dark() const { return m_button.palette().color(QPalette::Active, QPalette::Dark).rgb(); }

    // The bounding box of the caption's dark pixels right of the icon.
    static QRect captionBox(const QImage& face)
    {
        QRect box;
        for (int y = 1; y < face.height() - 1; ++y) {
            // Starting at 21 skips the icon in both positions, columns 3 to 18 raised and 4 to 19
            // pressed. The outermost pixels are left out as well, so a dark bevel is not taken for
            // text.
            for (int x = 21; x < face.width() - 1; ++x) {
                if (qGray(rgb(face, x, y)) < 120) box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    static QRect iconBox(const QImage& face)
    {
        QRect box;
        for (int y = 0; y < face.height(); ++y) {
            for (int x = 0; x < face.width(); ++x) {
                // The match is exact, so a scaled or blended icon would give a smaller box or
                // none. Without a match the box stays empty.
                if (rgb(face, x, y) == kIconRgb) box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    CountingIconButton m_button;
};

TEST_F(IconButtonFace, RaisedFaceHasLightTopLeftDarkBottomRightAndIconAtThreeThree)
{
    EXPECT_EQ(m_button.sizeHint(), QSize(68, 24));
    const QImage face = faceOf(m_button);
    for (int x = 0; x <= 67; ++x) EXPECT_EQ(rgb(face, x, 0), light()) << x;
    for (int y = 0; y <= 22; ++y) EXPECT_EQ(rgb(face, 0, y), light()) << y;
    for (int x = 0; x <= 66; ++x) EXPECT_EQ(rgb(face, x, 23), dark()) << x;
    for (int y = 1; y <= 23; ++y) EXPECT_EQ(rgb(face, 67, y), dark()) << y;
    EXPECT_EQ(iconBox(face), QRect(3, 3, 16, 16));
    // Column 20 would carry a dot of the focus frame, as 20 - 2 is even, so plain face here also
    // shows that no frame is drawn.
    EXPECT_EQ(rgb(face, 20, 2), kFace);
    EXPECT_EQ(rgb(face, 1, 22), kFace);

    const QRect caption = captionBox(face);
    ASSERT_FALSE(caption.isEmpty());
    // Centred in (19, 0, 68, 24): equal margins up to rounding.
    EXPECT_LE(std::abs((caption.left() - 19) - (67 - caption.right())), 2)
        << caption.left() << " " << caption.right();
    EXPECT_LE(std::abs(caption.top() - (23 - caption.bottom())), 3);
}

TEST_F(IconButtonFace, PressedReversesBevelMovesIconAndCaptionAndDrawsNoFocusFrame)
{
    ASSERT_TRUE(showActive(m_button));
    // The raised image is taken without focus, since dots on the frame's top row would otherwise
    // enter the caption box.
    m_button.clearFocus();
    const QImage up = faceOf(m_button);
    m_button.setFocus();
    ASSERT_TRUE(m_button.hasFocus());
    m_button.setDown(true);
    const QImage down = faceOf(m_button);

    for (int x = 0; x <= 67; ++x) EXPECT_EQ(rgb(down, x, 0), dark()) << x;
    for (int y = 0; y <= 23; ++y) EXPECT_EQ(rgb(down, 0, y), dark()) << y;
    for (int x = 1; x <= 67; ++x) EXPECT_EQ(rgb(down, x, 23), light()) << x;
    for (int y = 1; y <= 22; ++y) EXPECT_EQ(rgb(down, 67, y), light()) << y;
    EXPECT_EQ(iconBox(down), QRect(4, 4, 16, 16));

    const QRect upCaption = captionBox(up);
    const QRect downCaption = captionBox(down);
    EXPECT_EQ(downCaption.top(), upCaption.top() + 1);
    EXPECT_EQ(downCaption.height(), upCaption.height());
    // The vertical move is exactly one pixel, while the horizontal one may be 0 or 1.
    EXPECT_GE(downCaption.left() - upCaption.left(), 0);
    EXPECT_LE(downCaption.left() - upCaption.left(), 1);
    for (int x = 20; x <= 66; ++x) EXPECT_EQ(rgb(down, x, 21), kFace) << "no focus frame at " << x;
}

// Focused, a dotted frame two pixels inside the bevel all round, in the
// caption's colour (the face's darkest shadow barely showed under a caption);
// nothing of it on the icon or the caption.
TEST_F(IconButtonFace, FocusedRaisedButtonDrawsADottedFrame)
{
    ASSERT_TRUE(showActive(m_button));
    m_button.setFocus();
    ASSERT_TRUE(m_button.hasFocus());
    const QImage face = faceOf(m_button);
    const QRgb focusRgb = m_button.palette().color(QPalette::Active, QPalette::ButtonText).rgb();
    // Covers columns 2 to 65 and rows 2 to 21, because QRect's right and bottom are the last
    // pixels inside.
    const QRect frame(2, 2, 64, 20);
    const auto dotted = [&](int x, int y) {
        const bool onRow = (y == frame.top() || y == frame.bottom()) && (x - frame.left()) % 2 == 0;
        const bool onColumn =
            (x == frame.left() || x == frame.right()) && (y - frame.top()) % 2 == 0;
        return onRow || onColumn;
    };
    int lit = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        for (int x = frame.left(); x <= frame.right(); ++x) {
            const bool edge =
                y == frame.top() || y == frame.bottom() || x == frame.left() || x == frame.right();
            if (!edge) continue;
            // Comparing two booleans checks both directions: dots must have the text colour and
            // the gaps between them must not.
            EXPECT_EQ(rgb(face, x, y) == focusRgb, dotted(x, y)) << x << "," << y;
            lit += dotted(x, y);
        }
    }
    // The pattern has 83 dots: 33 on the top row, 32 on the bottom row and 9 more on each side.
    EXPECT_GE(lit, 70);
    EXPECT_EQ(iconBox(face), QRect(3, 3, 16, 16));

    m_button.clearFocus();
    const QImage unfocused = faceOf(m_button);
    for (int x = frame.left(); x <= frame.right(); ++x)
        EXPECT_EQ(rgb(unfocused, x, frame.top()), kFace) << x;
}

TEST_F(IconButtonFace, NullCaptionDrawsTheIconAloneAndSettingDoesNotRepaint)
{
    ASSERT_TRUE(showActive(m_button));
    QTRY_VERIFY(m_button.paints > 0);
    QCoreApplication::processEvents();
    // The count is taken once pending paints are done. The events processed after the setter would
    // deliver any update it had posted.
    const int paints = m_button.paints;
    QPixmap icon(16, 16);
    icon.fill(QColor::fromRgb(kIconRgb));
    m_button.setCaptionIcon(QString(), icon);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_button.paints, paints) << "SetCaptionIcon does not repaint";

    m_button.clearFocus();
    const QImage face = faceOf(m_button);
    EXPECT_EQ(iconBox(face), QRect(3, 3, 16, 16));
    EXPECT_TRUE(captionBox(face).isEmpty());

    m_button.setCaptionIcon("Copy", QPixmap());
    const QImage noIcon = faceOf(m_button);
    EXPECT_TRUE(iconBox(noIcon).isEmpty());
    EXPECT_EQ(rgb(noIcon, 5, 5), kFace);
    EXPECT_FALSE(captionBox(noIcon).isEmpty());
}

}  // namespace
}  // namespace velmora::test
