// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The look of the seven-segment digit strip: the background gradient, the
// segment shapes and which segments each digit lights.

#include <array>
#include <cstdint>

namespace velmora::digit_strip_data {

inline constexpr int kRows = 23;

// One background colour per row, the same in every column; row 13 is the darkest.
inline constexpr std::array<uint8_t, kRows> kRed{221, 217, 213, 209, 204, 197, 191, 184,
                                                 178, 170, 163, 155, 146, 138, 146, 153,
                                                 161, 168, 175, 182, 189, 194, 200};
inline constexpr std::array<uint8_t, kRows> kGreen{247, 246, 245, 245, 243, 242, 241, 239,
                                                   238, 236, 234, 231, 229, 226, 229, 231,
                                                   233, 236, 237, 239, 241, 241, 242};
inline constexpr std::array<uint8_t, kRows> kBlue{253, 253, 253, 253, 253, 253, 253, 253,
                                                  252, 252, 252, 252, 252, 252, 252, 252,
                                                  252, 252, 252, 253, 253, 253, 253};

// A lit segment: black inside, a dark slate rim where it meets the background.
inline constexpr uint8_t kRimRgb[3]{25, 37, 40};
inline constexpr uint8_t kCoreRgb[3]{0, 0, 0};

// One row of a segment: columns firstCol to lastCol inclusive, within a cell.
struct Span {
    int row;
    int firstCol;
    int lastCol;
};

// Horizontal segments are three rows of 5, 7 and 5 pixels centred on column 7;
// vertical ones three columns wide with a one-pixel point at each end.
struct Segment {
    std::array<Span, 6> spans;
    int spanCount;
};

constexpr Segment horizontal(int topRow)
{
    return {{{{topRow, 5, 9}, {topRow + 1, 4, 10}, {topRow + 2, 5, 9}}}, 3};
}

constexpr Segment vertical(int topRow, int leftCol)
{
    return {{{{topRow, leftCol + 1, leftCol + 1},
              {topRow + 1, leftCol, leftCol + 2},
              {topRow + 2, leftCol, leftCol + 2},
              {topRow + 3, leftCol, leftCol + 2},
              {topRow + 4, leftCol, leftCol + 2},
              {topRow + 5, leftCol + 1, leftCol + 1}}},
            6};
}

// Segments in the usual order a (top), b (upper right), c (lower right),
// d (bottom), e (lower left), f (upper left), g (middle).
inline constexpr std::array<Segment, 7> kSegments{horizontal(4),  vertical(6, 11), vertical(13, 11),
                                                  horizontal(18), vertical(13, 1), vertical(6, 1),
                                                  horizontal(11)};

// Bit s set: digit lights segment s (bit 0 = a ... bit 6 = g).
inline constexpr std::array<uint8_t, 10> kDigitSegments{
    0b0111111,  // 0
    0b0000110,  // 1
    0b1011011,  // 2
    0b1001111,  // 3
    0b1100110,  // 4
    0b1101101,  // 5
    0b1111101,  // 6: with its top segment
    0b0000111,  // 7: top, upper right, lower right
    0b1111111,  // 8
    0b1101111,  // 9: with its bottom segment
};

}  // namespace velmora::digit_strip_data
