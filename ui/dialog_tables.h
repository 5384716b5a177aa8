#pragma once
// The main dialog's fixed data: where each control goes, the score buttons'
// captions and masks, and the colours that show whether a run is going.

#include <cstdint>

#include <QColor>

#include "engine/run.h"

namespace velmora {

inline constexpr const char* kWindowTitle = "VELMORA";

// Score buttons: every one the same size, in columns 125 pixels apart.
inline constexpr int kScoreButtonWidthPx = 123;
inline constexpr int kScoreButtonHeightPx = 40;

// The right-hand column (lists and radios), left-aligned beside the rows.
inline constexpr int kRightColumnXPx = 640;
inline constexpr int kDriveRowYPx = 87;
inline constexpr int kCopyRowYPx = 137;

// The client area: the right-hand column's right edge plus this margin, and
// a fixed height.
inline constexpr int kClientRightMarginPx = 14;
inline constexpr int kClientHeightPx = 203;

// The standard controls' own sizes (the lists closed). The lists and radios
// share one width, at least kListWidthPx and wide enough for the radios' texts.
inline constexpr int kListWidthPx = 90;
inline constexpr int kListHeightPx = 24;
inline constexpr int kRadioHeightPx = 15;

// One score button: where it goes, what it draws, what its press starts.
struct ScoreButtonRow {
    ScoreId id;
    int xPx;
    int yPx;
    const char* caption;
    uint32_t mask;
    bool composite;  // ALL, DISK, COPY
};

// In placement order.
inline constexpr ScoreButtonRow kScoreButtonRows[] = {
    {kScoreAll, 10, 37, "ALL", kMaskAll, true},
    {kScoreDisk, 10, 87, "ReadWrite", kMaskDisk, true},
    {kScoreRead, 135, 87, "Read", kMaskRead, false},
    {kScoreWrite, 260, 87, "Write", kMaskWrite, false},
    {kScoreRandomRead, 385, 87, "Random Read", kMaskRandomRead, false},
    {kScoreRandomWrite, 510, 87, "Random Write", kMaskRandomWrite, false},
    {kScoreCopy, 10, 137, "Copy", kMaskCopy, true},
    {kScore2K, 135, 137, "2K", kMask2K, false},
    {kScore32K, 260, 137, "32K", kMask32K, false},
    {kScore256K, 385, 137, "256K", kMask256K, false},
    {kScoreVariable, 510, 137, "Variable", kMaskVariable, false},
};

// Score-button band colours by state.
struct ScoreColors {
    QColor composite;
    QColor single;
};

inline ScoreColors ScoreColorsFor(bool enabled)
{
    return enabled ? ScoreColors{QColor(192, 213, 255), QColor(212, 233, 255)}
                   : ScoreColors{QColor(192, 113, 155), QColor(112, 133, 155)};
}

inline QColor BackgroundColor() { return QColor(242, 255, 255); }

// The hint window.
inline QColor HintBackgroundColor() { return QColor(255, 255, 212); }
inline QColor HintFrameColor() { return QColor(0, 0, 0); }
inline QColor HintTextColor() { return QColor(0, 0, 0); }

}  // namespace velmora
