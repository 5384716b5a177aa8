// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The main dialog's fixed data: where each control goes and the colours that
// show whether a run is going. What the score buttons are comes from the test
// table.

#include <bit>
#include <cstdint>

#include <QColor>
#include <Qt>

#include "engine/run/test_table.h"
#include "output/version.h"

namespace velmora {

// A fixed-size window with a title, a system menu, a minimise and a close
// button, and no maximise button.
inline constexpr Qt::WindowFlags kDialogWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// Score buttons: every one the same size, in columns 125 pixels apart and
// lines 50 pixels apart. ALL has the top line to itself; each group has a line
// of its own, its composite first and then its members in table order.
inline constexpr int kScoreButtonWidthPx = 123;
inline constexpr int kScoreButtonHeightPx = 40;
inline constexpr int kDriveLine = 1;
inline constexpr int kCopyLine = 2;

constexpr int scoreButtonXPx(int column)
{
    return 10 + 125 * column;
}
constexpr int scoreLineYPx(int line)
{
    return 37 + 50 * line;
}

// Line 0 for a composite of several groups, else the line of the row's group.
constexpr int scoreLineOf(const TestRow& row)
{
    if (std::popcount(row.groups) != 1) return 0;
    return 1 + std::countr_zero(row.groups);
}

// The right-hand column (lists and radios), left-aligned beside the lines.
inline constexpr int kRightColumnXPx = 640;
inline constexpr int kDriveRowYPx = scoreLineYPx(kDriveLine);
inline constexpr int kCopyRowYPx = scoreLineYPx(kCopyLine);

// The client area: the right-hand column's right edge plus this margin, and
// a fixed height.
inline constexpr int kClientRightMarginPx = 14;
inline constexpr int kClientHeightPx = 203;

// The standard controls' own sizes (the lists closed). The lists and radios
// share one width, at least kListWidthPx and wide enough for the radios' texts.
inline constexpr int kListWidthPx = 90;
inline constexpr int kListHeightPx = 24;
inline constexpr int kRadioHeightPx = 15;

// Score-button band colours by state.
struct ScoreColors {
    QColor composite;
    QColor single;
};

// The windows' colours: the classic light set, and a dark variant drawn
// where the desktop's palette is dark, so that no text the palette colours
// lands on a surface the windows colour themselves.
struct WindowColours {
    QColor background;
    ScoreColors enabledScores;
    ScoreColors disabledScores;
    QColor iconFace;
    bool dark;

    ScoreColors scores(bool enabled) const { return enabled ? enabledScores : disabledScores; }
};

inline WindowColours lightWindowColours()
{
    return {QColor(242, 255, 255),
            {QColor(192, 213, 255), QColor(212, 233, 255)},
            {QColor(192, 113, 155), QColor(112, 133, 155)},
            QColor(192, 213, 255),
            false};
}

inline WindowColours darkWindowColours()
{
    return {QColor(26, 36, 40),
            {QColor(44, 68, 118), QColor(36, 56, 96)},
            {QColor(104, 46, 76), QColor(54, 64, 78)},
            QColor(44, 68, 118),
            true};
}

// The hint window.
inline QColor hintBackgroundColor()
{
    return QColor(255, 255, 212);
}
inline QColor hintFrameColor()
{
    return QColor(0, 0, 0);
}
inline QColor hintTextColor()
{
    return QColor(0, 0, 0);
}

}  // namespace velmora
