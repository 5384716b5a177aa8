// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The strip of seven-segment digit cells the score button copies its digits from.

#include <QImage>

namespace velmora {

inline constexpr int kDigitCellWidth = 15;
inline constexpr int kDigitCellHeight = 23;
inline constexpr int kDigitCellCount = 11;  // digits 0 to 9, then the blank cell
inline constexpr int kBlankDigitCell = 10;

// The strip, 165 x 23 pixels, cell k at x = 15 k; drawn on first use and kept.
const QImage& digitStrip();

// The source rectangle of cell k within the strip.
QRect digitCellRect(int cell);

// Cell k for a screen of a fractional scale (1.25, 1.5): drawn at its device
// size from the strip enlarged to the next whole scale and brought down
// smoothly, so every segment keeps the same weight in every cell (copying
// pixels would widen one column in four at 1.25). Made once per scale.
const QImage& digitCellAtScale(int cell, qreal devicePixelRatio);

}  // namespace velmora
