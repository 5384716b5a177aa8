// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "controls/digit_strip.h"
#include "controls/score_button.h"
#include "face_probe.h"

namespace velmora::test {
namespace {

// Checks a button that shows a caption band above eight digit cells, and the digit strip whose
// cells it draws. Most checks render the button to an image and read back pixels or recognised
// cells; the strip is also probed directly. The band fills rows 1 to 14 and the cells start at (1,
// 15), both moving their content by one pixel when pressed. Other tests cover the stored state and
// when setters paint: some repaint before they return, others leave the screen as it is until the
// next paint.
constexpr int kB = kBlankDigitCell;
constexpr QRgb kBand = 0xFFD4E9FF;  // RGB(212, 233, 255)

// Counts its paints and remembers the value each one showed.
class CountingButton : public ScoreButton {
public:
    int paints = 0;
    // The smallest value stands for no paint yet, so a test that expects another value cannot pass
    // before the first paint.
    int32_t paintedValue = INT32_MIN;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ScoreButton::paintEvent(event);
        paintedValue = getValue();
        ++paints;
    }
};

class ScoreButtonFace : public ::testing::Test {
protected:
    void SetUp() override { m_button.resize(ScoreButton::kWidthPx, ScoreButton::kHeightPx); }

    // Reads the eight cells from a newly taken face. With pressed set, the reading origin moves
    // from (1, 15) to (2, 16).
    std::vector<int> cells(bool pressed = false)
    {
        const int shift = pressed ? 1 : 0;
        return cellsAt(faceOf(m_button), 1 + shift, 15 + shift, ScoreButton::kDigitCells);
    }

    CountingButton m_button;
};

TEST_F(ScoreButtonFace, NewButtonShowsEmptyBandAndSevenBlankCellsThenZero)
{
    EXPECT_EQ(m_button.sizeHint(), QSize(123, 40));
    const QImage face = faceOf(m_button);
    for (int y = 1; y <= 14; ++y) {
        for (int x = 1; x <= 121; ++x) ASSERT_EQ(rgb(face, x, y), kBand) << x << "," << y;
    }
    EXPECT_EQ(cellsAt(face, 1, 15, 8), (std::vector<int>{kB, kB, kB, kB, kB, kB, kB, 0}));

    m_button.setCaption("Read");
    m_button.setCaption(QString());
    // Compares the whole image, so setting a caption and clearing it must leave no trace anywhere
    // on the face.
    EXPECT_EQ(faceOf(m_button), face) << "a null caption leaves the band empty";
}

TEST_F(ScoreButtonFace, FrameIsLightTopLeftAndDarkBottomRight)
{
    const QImage face = faceOf(m_button);
    const QRgb light = m_button.palette().color(QPalette::Active, QPalette::Light).rgb();
    const QRgb dark = m_button.palette().color(QPalette::Active, QPalette::Dark).rgb();
    ASSERT_NE(light, dark);
    // The corners are shared out by these ranges: top right belongs to the light edge and bottom
    // left to the dark one.
    for (int x = 0; x <= 122; ++x) EXPECT_EQ(rgb(face, x, 0), light) << x;
    for (int y = 0; y <= 38; ++y) EXPECT_EQ(rgb(face, 0, y), light) << y;
    for (int x = 0; x <= 121; ++x) EXPECT_EQ(rgb(face, x, 39), dark) << x;
    for (int y = 1; y <= 39; ++y) EXPECT_EQ(rgb(face, 122, y), dark) << y;
}

TEST_F(ScoreButtonFace, ValuesShowRightAlignedInEightCells)
{
    // Only the low eight digits are shown, so 123456789 loses its 1 and 100000000 becomes eight
    // zeros. A negative value gets a 0 in front where there is room: -5 shows 05, while -12345678
    // already fills the cells. The smallest value, -2147483648, shows 47483648; its magnitude does
    // not fit in int32_t, so it also covers that limit.
    const struct {
        int32_t value;
        std::vector<int> cells;
    } cases[] = {
        {0, {kB, kB, kB, kB, kB, kB, kB, 0}},  {7, {kB, kB, kB, kB, kB, kB, kB, 7}},
        {2370000, {kB, 2, 3, 7, 0, 0, 0, 0}},  {99999999, {9, 9, 9, 9, 9, 9, 9, 9}},
        {100000000, {0, 0, 0, 0, 0, 0, 0, 0}}, {123456789, {2, 3, 4, 5, 6, 7, 8, 9}},
        {-5, {kB, kB, kB, kB, kB, kB, 0, 5}},  {-1234567, {0, 1, 2, 3, 4, 5, 6, 7}},
        {-12345678, {1, 2, 3, 4, 5, 6, 7, 8}}, {INT32_MIN, {4, 7, 4, 8, 3, 6, 4, 8}},
    };
    for (const auto& c : cases) {
        m_button.setValue(c.value);
        EXPECT_EQ(cells(), c.cells) << c.value;
    }
}

// A fraction keeps its leading zeros and draws its point low in the gap
// after the cell before the decimals, clear of both digits' segments, in the
// segments' colour.
TEST_F(ScoreButtonFace, DecimalsShowLeadingZerosAndAPoint)
{
    // At least one digit stays in front of the point, so 5 with two decimals reads 0.05 and
    // occupies three cells.
    const struct {
        int32_t value;
        int decimals;
        std::vector<int> cells;
    } cases[] = {
        {160, 3, {kB, kB, kB, kB, 0, 1, 6, 0}},
        {119, 1, {kB, kB, kB, kB, kB, 1, 1, 9}},
        {5, 2, {kB, kB, kB, kB, kB, 0, 0, 5}},
        {888, 2, {kB, kB, kB, kB, kB, 8, 8, 8}},  // every segment lit on both sides of the point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        m_button.setDecimals(c.decimals);
        m_button.setValue(c.value);
        const QImage face = faceOf(m_button);
        // The cell holding the units digit. With three decimals it is 8 - 1 - 3 = 4, which starts
        // at column 1 + 4 * 15 = 61.
        const int pointCell = ScoreButton::kDigitCells - 1 - c.decimals;
        // The point: the cell's last two columns and the next cell's first, rows 19 to 21.
        const QRect pointHere(kDigitCellWidth - 2, 19, 2, 3);
        const QRect pointNext(0, 19, 1, 3);
        // The point overlaps two cells, so those two are read again with the area it covers passed
        // along.
        std::vector<int> shown = cells();
        shown[static_cast<size_t>(pointCell)] =
            cellAt(face, 1 + pointCell * kDigitCellWidth, 15, pointHere);
        shown[static_cast<size_t>(pointCell) + 1] =
            cellAt(face, 1 + (pointCell + 1) * kDigitCellWidth, 15, pointNext);
        EXPECT_EQ(shown, c.cells);
        for (int dx = -2; dx <= 0; ++dx) {
            for (int dy = 0; dy < 3; ++dy) {
                // For pointCell 4 this covers columns 74 to 76 and rows 34 to 36 of the face.
                const QPoint inPoint(1 + (pointCell + 1) * kDigitCellWidth + dx, 15 + 19 + dy);
                EXPECT_LT(QColor(face.pixel(inPoint)).lightness(), 80)
                    << "no point at " << dx << "," << dy;
            }
        }
        // A column of background between the point and the digit before it.
        const int gapX = 1 + pointCell * kDigitCellWidth + 11;
        // For pointCell 4 this is column 73, directly left of the point's first column, 74.
        for (int dy = 0; dy < 3; ++dy)
            EXPECT_GT(QColor(face.pixel(gapX + 1, 15 + 19 + dy)).lightness(), 80);
    }
    m_button.setDecimals(0);
}

TEST_F(ScoreButtonFace, BlankFlagShowsBlankCellsFromTheNextPaintOn)
{
    for (int32_t value : {0, 42, -7, 99999999}) {
        // The value is set while blanking is off, so the blank cells that follow come from the
        // flag and not from the value.
        m_button.setBlank(0);
        m_button.setValue(value);
        m_button.setBlank(1);
        EXPECT_EQ(cells(), std::vector<int>(8, kB)) << value;
    }

    ASSERT_TRUE(showActive(m_button));
    m_button.setBlank(0);
    // Pending paints are finished before the count is taken; otherwise one caused by showing the
    // button would be charged to setBlank.
    QCoreApplication::processEvents();
    const int paints = m_button.paints;
    m_button.setBlank(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_button.paints, paints) << "SetBlank does not repaint";
}

TEST_F(ScoreButtonFace, PressedMovesCaptionAndCellsOneDownRightWithoutFocusMark)
{
    m_button.setCaption("Random Read");
    m_button.setValue(31415);
    ASSERT_TRUE(showActive(m_button));
    // Focus dots are dark and lie in the band, so an image taken with focus would count them as
    // caption pixels.
    m_button.clearFocus();
    const QImage up = faceOf(m_button);
    m_button.setFocus();
    ASSERT_TRUE(m_button.hasFocus());
    m_button.setDown(true);
    const QImage down = faceOf(m_button);

    EXPECT_EQ(cellsAt(down, 2, 16, 8), (std::vector<int>{kB, kB, kB, 3, 1, 4, 1, 5}));
    // Caption: every pixel the text darkened moves by (1, 1).
    int textPixels = 0;
    // These bounds keep both the source pixel and its shifted partner inside the band: the last
    // pair is (119, 13) and (120, 14).
    for (int y = 2; y <= 13; ++y) {
        for (int x = 2; x <= 119; ++x) {
            if (qGray(rgb(up, x, y)) < 120) {
                ++textPixels;
                EXPECT_EQ(rgb(down, x + 1, y + 1), rgb(up, x, y)) << x << "," << y;
            }
        }
    }
    // Without this, a caption that was not drawn at all would pass, because the loop would compare
    // nothing.
    EXPECT_GT(textPixels, 20);
    // The band stays; the frame row 0 turns dark; no focus dots on the band.
    const QRgb dark = m_button.palette().color(QPalette::Active, QPalette::Dark).rgb();
    const QRgb light = m_button.palette().color(QPalette::Active, QPalette::Light).rgb();
    EXPECT_EQ(rgb(down, 60, 0), dark);
    EXPECT_EQ(rgb(down, 0, 20), dark);
    EXPECT_EQ(rgb(down, 122, 20), light);
    EXPECT_EQ(rgb(down, 60, 39), light);
    // Row 1 is where the focus frame's top row lies on a raised button, so plain band here shows
    // it is left out while pressed.
    for (int x = 1; x <= 120; ++x) EXPECT_EQ(rgb(down, x, 1), kBand) << x;
}

TEST_F(ScoreButtonFace, FocusedUnpressedButtonFramesTheBandWithDots)
{
    ASSERT_TRUE(showActive(m_button));
    m_button.setFocus();
    ASSERT_TRUE(m_button.hasFocus());
    const QImage face = faceOf(m_button);
    const QRgb inverted = qRgb(255 - 212, 255 - 233, 255 - 255);
    const auto expectDot = [&](int x, int y) {
        // Dots sit where x + y is even: (1, 1) is inverted and (120, 1) keeps the band colour. One
        // rule for both directions makes the pattern run on through the corners.
        EXPECT_EQ(rgb(face, x, y), (x + y) % 2 == 0 ? inverted : kBand) << x << "," << y;
    };
    for (int x = 1; x <= 120; ++x) {
        expectDot(x, 1);
        expectDot(x, 13);
        // The frame ends one pixel short of the band on the right and at the bottom, so row 14 and
        // column 121 stay plain.
        EXPECT_EQ(rgb(face, x, 14), kBand) << x;
    }
    for (int y = 1; y <= 13; ++y) {
        expectDot(1, y);
        expectDot(120, y);
        EXPECT_EQ(rgb(face, 121, y), kBand) << y;
    }
}

TEST(DigitStrip, BlankCellIsTheGradientWithRowThirteenDarkest)
{
    ScoreButton button;
    button.resize(ScoreButton::kWidthPx, ScoreButton::kHeightPx);
    const QImage face = faceOf(button);  // the first cell is blank
    const struct {
        int row, red, green;
    } rows[] = {{0, 221, 247}, {5, 197, 242}, {13, 138, 226}, {14, 146, 229}, {22, 200, 242}};
    for (const auto& r : rows) {
        // Samples column 7 of the first cell; the loop further down shows that the other columns
        // have the same colour.
        const QRgb pixel = rgb(face, 1 + 7, 15 + r.row);
        EXPECT_EQ(qRed(pixel), r.red) << r.row;
        EXPECT_EQ(qGreen(pixel), r.green) << r.row;
        EXPECT_GE(qBlue(pixel), 252);
        EXPECT_LE(qBlue(pixel), 253);
    }
    int darkestRow = -1;
    for (int row = 0; row < kDigitCellHeight; ++row) {
        for (int col = 0; col < kDigitCellWidth; ++col) {
            ASSERT_EQ(rgb(face, 1 + col, 15 + row), rgb(face, 1, 15 + row)) << "one colour per row";
        }
        // The strict comparison keeps the first of equally dark rows, and the negative start makes
        // row 0 the first candidate.
        if (darkestRow < 0 ||
            qGray(rgb(face, 1, 15 + row)) < qGray(rgb(face, 1, 15 + darkestRow))) {
            darkestRow = row;
        }
    }
    EXPECT_EQ(darkestRow, 13);
}

TEST(DigitStrip, SegmentsLitPerDigitAreNearBlackAndUnlitShowTheGradient)
{
    // Probe points inside a cell: the middle of each segment.
    const QPoint top(7, 5), upperRight(12, 8), lowerRight(12, 15), bottom(7, 19), lowerLeft(2, 15),
        upperLeft(2, 8), middle(7, 12);
    // The cases also settle the digit shapes that vary between displays: 6 has its top bar, 9 has
    // its bottom bar and 7 has no upper left stroke.
    const struct {
        int digit;
        QPoint probe;
        bool lit;
    } cases[] = {
        {7, top, true},        {7, upperRight, true},  {7, lowerRight, true},
        {7, middle, false},    {7, upperLeft, false},  {7, bottom, false},
        {6, top, true},        {6, upperRight, false}, {9, bottom, true},
        {9, lowerLeft, false}, {1, top, false},        {1, lowerRight, true},
        {8, middle, true},     {0, middle, false},     {2, lowerRight, false},
        {2, lowerLeft, true},
    };
    const QImage& strip = digitStrip();
    // Eleven cells of 15 columns side by side, the ten digits and a blank one, each 23 rows high.
    ASSERT_EQ(strip.size(), QSize(165, 23));
    for (const auto& c : cases) {
        // Digits follow each other by value, so the cell of 9 starts at column 135.
        const QRgb pixel = rgb(strip, c.digit * kDigitCellWidth + c.probe.x(), c.probe.y());
        // The same spot in the blank cell gives the expected gradient, which changes from row to
        // row.
        const QRgb background =
            rgb(strip, kBlankDigitCell * kDigitCellWidth + c.probe.x(), c.probe.y());
        if (c.lit) {
            EXPECT_LE(std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}), 40) << c.digit;
        } else {
            EXPECT_EQ(pixel, background) << c.digit << " at " << c.probe.x() << "," << c.probe.y();
        }
    }
    // Nothing outside columns 1 to 13 and rows 4 to 20 of any cell is lit.
    for (int digit = 0; digit < 10; ++digit) {
        for (int row = 0; row < kDigitCellHeight; ++row) {
            for (int col = 0; col < kDigitCellWidth; ++col) {
                if (col >= 1 && col <= 13 && row >= 4 && row <= 20) continue;
                ASSERT_EQ(rgb(strip, digit * kDigitCellWidth + col, row),
                          rgb(strip, kBlankDigitCell * kDigitCellWidth + col, row));
            }
        }
    }
}

TEST(DigitStrip, CellsStayCrispAtDoubleDevicePixelRatio)
{
    ScoreButton button;
    button.resize(ScoreButton::kWidthPx, ScoreButton::kHeightPx);
    button.setValue(80);
    QImage image(2 * ScoreButton::kWidthPx, 2 * ScoreButton::kHeightPx, QImage::Format_RGB32);
    // Must be set before rendering: the painter then works in the button's own coordinates and
    // doubles them, filling the 246 by 80 image.
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::white);
    button.render(&image);
    const QImage& strip = digitStrip();
    // The value 80 puts 8 in cell 6 and 0 in cell 7.
    for (int cellIndex : {6, 7}) {
        const int digit = cellIndex == 6 ? 8 : 0;
        for (int row = 0; row < kDigitCellHeight; ++row) {
            for (int col = 0; col < kDigitCellWidth; ++col) {
                const QRgb expected = rgb(strip, digit * kDigitCellWidth + col, row);
                // One strip pixel must become a 2 by 2 block of the same colour. The first pixel
                // of cell 6 lands at x = 2 * (1 + 90) = 182 and y = 30, and any smoothing would
                // break the equality.
                const int x = 2 * (1 + cellIndex * kDigitCellWidth + col);
                const int y = 2 * (15 + row);
                for (QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                    ASSERT_EQ(rgb(image, x + d.x(), y + d.y()), expected)
                        << digit << ":" << col << "," << row;
                }
            }
        }
    }
}

// At 125 % and 150 % every cell is drawn alike and each digit's left and
// right segments keep the same weight: copying pixels to a fractional scale
// made some segments a device pixel wider than others.
TEST(DigitStrip, SegmentsKeepTheirWeightAtFractionalScales)
{
    for (const qreal scale : {1.25, 1.5}) {
        SCOPED_TRACE(scale);
        ScoreButton button;
        button.resize(ScoreButton::kWidthPx, ScoreButton::kHeightPx);
        // An 8 in each cell lights all segments, so the cells differ only in where they fall on
        // the device pixel grid.
        button.setValue(88888888);
        // Rounded up so the scaled face fits: at 1.25 the size 153.75 by 50 becomes 154 by 50.
        QImage image(qCeil(scale * ScoreButton::kWidthPx), qCeil(scale * ScoreButton::kHeightPx),
                     QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        button.render(&image);
        // Darkness summed across a row through the upper segments (b and f),
        // for each cell: its left half and its right half.
        const int row = qRound((15 + 8) * scale);
        std::vector<double> left;
        std::vector<double> right;
        for (int cell = 0; cell < ScoreButton::kDigitCells; ++cell) {
            const double cellLeft = (1 + cell * kDigitCellWidth) * scale;
            double sums[2] = {0, 0};
            // Takes only device pixels that lie wholly inside the cell, so a pixel shared with a
            // neighbour is not counted for either.
            for (int x = qCeil(cellLeft); x < qFloor(cellLeft + kDigitCellWidth * scale); ++x) {
                // Less the background's own darkness there (at most 0.15 on these rows).
                const double darkness =
                    std::max(0.0, (255 - qGray(image.pixel(x, row))) / 255.0 - 0.15);
                // The comparison gives 0 or 1 and so picks the left or right half of the cell.
                sums[(x - cellLeft) >= kDigitCellWidth * scale / 2] += darkness;
            }
            left.push_back(sums[0]);
            right.push_back(sums[1]);
        }
        for (int cell = 0; cell < ScoreButton::kDigitCells; ++cell) {
            // A lit stroke three pixels wide contributes at most 0.85 per device pixel once the
            // background is taken off, so about 3.19 is expected at 1.25 and 3.83 at 1.5. The next
            // two checks are tighter and relative, comparing the halves of a cell and then each
            // cell with the first.
            EXPECT_NEAR(left[static_cast<size_t>(cell)], 3 * scale * 0.85, 0.75) << cell;
            EXPECT_NEAR(right[static_cast<size_t>(cell)], left[static_cast<size_t>(cell)], 0.5)
                << cell;
            EXPECT_NEAR(left[static_cast<size_t>(cell)], left[0], 0.5) << cell;
        }
    }
}

TEST(EButtonState, SetColorReturnsThePreviousColourAndRepaintsTheBand)
{
    ScoreButton button;
    button.resize(ScoreButton::kWidthPx, ScoreButton::kHeightPx);
    // The first call returns the colour a new button starts with, which is the band colour used
    // throughout these tests.
    EXPECT_EQ(button.setColor(QColor(192, 213, 255)), QColor(212, 233, 255));
    EXPECT_EQ(button.setColor(QColor(112, 133, 155)), QColor(192, 213, 255));
    EXPECT_EQ(rgb(faceOf(button), 50, 5), qRgb(112, 133, 155));
}

TEST(EButtonState, GetPairWritesOnlyTheGivenOutParameters)
{
    ScoreButton button;
    button.setPair(11, -22);
    int32_t first = 0;
    int32_t second = 0;
    button.getPair(&first, &second);
    EXPECT_EQ(first, 11);
    EXPECT_EQ(second, -22);

    int32_t only = 99;
    button.getPair(nullptr, &only);
    EXPECT_EQ(only, -22);
    // Reset so that the value left by the previous call cannot be mistaken for a new result.
    only = 99;
    button.getPair(&only, nullptr);
    EXPECT_EQ(only, 11);
    // Both pointers may be null at once; the call just has to return.
    button.getPair(nullptr, nullptr);
}

TEST(EButtonState, SettersBeforeShowingOnlyStoreAndTheFirstPaintShowsThem)
{
    CountingButton button;
    button.resize(ScoreButton::kWidthPx, ScoreButton::kHeightPx);
    button.setCaption("Write");
    button.setValue(4321);
    button.setPair(1, 2);
    button.setColor(QColor(112, 133, 155));
    // A hidden button has nothing to repaint, so the setters above leave the count at zero.
    EXPECT_EQ(button.paints, 0);

    ASSERT_TRUE(showActive(button));
    QTRY_VERIFY(button.paints > 0);
    EXPECT_EQ(button.paintedValue, 4321);
    EXPECT_EQ(cellsAt(faceOf(button), 1, 15, 8), (std::vector<int>{kB, kB, kB, kB, 4, 3, 2, 1}));
}

TEST(EButtonState, RedrawingSettersPaintBeforeReturningOnTheWindowThread)
{
    CountingButton button;
    button.resize(ScoreButton::kWidthPx, ScoreButton::kHeightPx);
    ASSERT_TRUE(showActive(button));
    QTRY_VERIFY(button.paints > 0);

    // One baseline serves all three setters, so the expected count grows by exactly one with each
    // call. No events are processed in between, which means a paint that was merely posted would
    // not be counted.
    int paints = button.paints;
    button.setValue(5);
    EXPECT_EQ(button.paints, paints + 1);
    // Shows the order inside the setter: the new value is stored before the paint runs.
    EXPECT_EQ(button.paintedValue, 5);
    button.setPair(1, 2);
    EXPECT_EQ(button.paints, paints + 2) << "SetPair repaints although the pair is not drawn";
    button.setColor(Qt::red);
    EXPECT_EQ(button.paints, paints + 3);
}

}  // namespace
}  // namespace velmora::test
