// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "controls/score_cells.h"

#include <string>

#include "controls/digit_strip.h"

namespace velmora {

// Writes the value's decimal text into the cells from the right, so 730 gives five blanks, then 7,
// 3, 0.
std::array<int, kScoreDigitCells> scoreCells(int32_t value, bool blank)
{
    std::array<int, kScoreDigitCells> cells;
    cells.fill(kBlankDigitCell);
    if (blank) return cells;
    const std::string text = std::to_string(value);
    const size_t shown = std::min(text.size(), cells.size());
    const size_t firstCell = cells.size() - shown;
    // Skips the leading characters that do not fit: of the eleven in "-1234567890" the first three
    // go, leaving 34567890.
    const size_t firstChar = text.size() - shown;
    for (size_t i = 0; i < shown; ++i) {
        const char c = text[firstChar + i];
        cells[firstCell + i] = (c >= '0' && c <= '9') ? c - '0' : 0;
    }
    return cells;
}

}  // namespace velmora
