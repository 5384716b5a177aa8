// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Turns a score into the digit cells the score button shows.

#include <array>
#include <cstdint>

namespace velmora {

inline constexpr int kScoreDigitCells = 8;

// Cell per position, left to right: 0-9 a digit cell, 10 the blank cell.
// The value is right-aligned and padded with blanks; a longer text keeps its
// rightmost characters; a minus sign shows as the 0 cell; `blank` gives all blanks.
std::array<int, kScoreDigitCells> scoreCells(int32_t value, bool blank);

}  // namespace velmora
