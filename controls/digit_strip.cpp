// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "controls/digit_strip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "controls/digit_strip_data.h"

namespace velmora {

namespace {

using namespace digit_strip_data;

using CellMask = std::array<std::array<bool, kDigitCellWidth>, kDigitCellHeight>;

// `digit` indexes the table unchecked and must be 0 to 9. For 1 the bits are 0b0000110, so
// segments 1 and 2 light rows 6 to 11 and 13 to 18 in columns 11 to 13.
CellMask litPixels(int digit)
{
    CellMask lit{};
    for (size_t s = 0; s < kSegments.size(); ++s) {
        if (!(kDigitSegments[digit] & (1u << s))) continue;
        const Segment& segment = kSegments[s];
        for (int i = 0; i < segment.spanCount; ++i) {
            const Span& span = segment.spans[i];
            for (int col = span.firstCol; col <= span.lastCol; ++col) lit[span.row][col] = true;
        }
    }
    return lit;
}

// A lit pixel is rim when one of its four direct neighbours is unlit or outside the cell;
// diagonals do not count. In the top segment (5, 7) is core, as all four are lit, while (5, 4) is
// rim because (5, 3) is not.
bool isRim(const CellMask& lit, int row, int col)
{
    const auto off = [&](int r, int c) {
        return r < 0 || r >= kDigitCellHeight || c < 0 || c >= kDigitCellWidth || !lit[r][c];
    };
    return off(row - 1, col) || off(row + 1, col) || off(row, col - 1) || off(row, col + 1);
}

void drawCell(QImage& strip, int cell)
{
    // The blank cell has no digit pattern, so it gets an empty mask and shows background alone.
    const CellMask lit = cell < 10 ? litPixels(cell) : CellMask{};
    const int left = cell * kDigitCellWidth;
    for (int row = 0; row < kDigitCellHeight; ++row) {
        for (int col = 0; col < kDigitCellWidth; ++col) {
            QRgb colour = qRgb(kRed[row], kGreen[row], kBlue[row]);
            if (lit[row][col]) {
                const uint8_t* rgb = isRim(lit, row, col) ? kRimRgb : kCoreRgb;
                colour = qRgb(rgb[0], rgb[1], rgb[2]);
            }
            strip.setPixel(left + col, row, colour);
        }
    }
}

QImage drawStrip()
{
    // A new QImage holds undefined pixels; that is fine because drawCell sets every pixel of its
    // cell and the cells cover the strip.
    QImage strip(kDigitCellCount * kDigitCellWidth, kDigitCellHeight, QImage::Format_RGB32);
    for (int cell = 0; cell < kDigitCellCount; ++cell) drawCell(strip, cell);
    return strip;
}

}  // namespace

const QImage& digitStrip()
{
    static const QImage strip = drawStrip();
    return strip;
}

QRect digitCellRect(int cell)
{
    return QRect(cell * kDigitCellWidth, 0, kDigitCellWidth, kDigitCellHeight);
}

const QImage& digitCellAtScale(int cell, qreal devicePixelRatio)
{
    // Painting happens on the window's thread only.
    static std::map<int, std::array<QImage, kDigitCellCount>> scaled;  // by scale in hundredths
    // Rounding to hundredths makes a steady key from a floating-point ratio: 1.25 becomes 125.
    const int key = qRound(devicePixelRatio * 100);
    // References into a std::map survive later insertions, so images handed out for one scale stay
    // valid when another is added.
    auto [entry, made] = scaled.try_emplace(key);
    if (made) {
        const int whole = static_cast<int>(std::ceil(devicePixelRatio));
        // At 1.25 the 15 x 23 cell is enlarged to 30 x 46, then smoothed down to 19 x 29 (from
        // 18.75 and 28.75).
        const QSize deviceSize(qRound(kDigitCellWidth * devicePixelRatio),
                               qRound(kDigitCellHeight * devicePixelRatio));
        for (int k = 0; k < kDigitCellCount; ++k) {
            // Each cell is cut out before scaling, so smoothing cannot blend in the edge of its
            // neighbour.
            const QImage source = digitStrip().copy(digitCellRect(k));
            QImage image =
                source.scaled(source.size() * whole, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Marks the image as device pixels, so a painter draws it at about 15 x 23 logical
            // pixels instead of enlarging it again.
            image.setDevicePixelRatio(devicePixelRatio);
            entry->second[static_cast<size_t>(k)] = image;
        }
    }
    // Out-of-range cells are clamped: -1 shows digit 0 and 12 shows the blank cell.
    return entry->second[static_cast<size_t>(std::clamp(cell, 0, kDigitCellCount - 1))];
}

}  // namespace velmora
