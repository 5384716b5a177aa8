// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The queue-depth dialog's fixed data: where its controls go and the figures
// its units radios choose. Which tests it shows comes from the depth test
// table, its lists from the kind's entry; the look is the classic dialog's.

#include <cstdint>

#include <QCoreApplication>
#include <QString>

#include "engine/depth/depth_run.h"
#include "output/size_lists.h"
#include "ui/dialog_tables.h"

namespace velmora {

inline QString depthDialogTitle()
{
    return QCoreApplication::translate("velmora::DepthDialog", "%1 - Queue depth")
        .arg(QString::fromLatin1(kProgramTitle));
}

// The runs list's entries past 1 to 9 runs: what their items hold in place of a count.
inline constexpr uint32_t kRunsUntilStable = 100;
inline constexpr uint32_t kRunsSteadyState = 200;
inline constexpr uint32_t kRunsSteadyPreconditioned = 201;

// Each test is a block: a band naming it over its Read and Write buttons,
// two blocks to a line, beside ALL in the first column; below them the Mix
// row, a button per test under one band.
inline constexpr int kDepthBlocksPerLine = 2;
inline constexpr int kDepthMixButtonsPerLine = 4;
inline constexpr int kDepthBandHeightPx = 15;
inline constexpr int kDepthFirstBandYPx = 37;
inline constexpr int kDepthLinePitchPx = kDepthBandHeightPx + 1 + kScoreButtonHeightPx + 10;

constexpr int depthBandYPx(int line)
{
    return kDepthFirstBandYPx + kDepthLinePitchPx * line;
}
constexpr int depthButtonYPx(int line)
{
    return depthBandYPx(line) + kDepthBandHeightPx + 1;
}
// Score-button column of a block's first button (ALL has column 0).
constexpr int depthBlockColumn(int blockInLine)
{
    return 1 + 2 * blockInLine;
}

// The right-hand column starts level with the first buttons; the radios sit
// a little apart from the lists.
inline constexpr int kDepthRadiosGapPx = 8;
// Under the tests: the progress bar, the units line and the chart, which
// takes what the window's height leaves.
inline constexpr int kDepthProgressPx = 20;
inline constexpr int kDepthUnderTestsPx = 8 + kDepthProgressPx + 4 + 32 + 4 + 8;
inline constexpr int kDepthChartMinPx = 150;
inline constexpr int kDepthChartRoomPx = kDepthUnderTestsPx + 230;
inline constexpr int kDepthWindowWidthPx = 820;
inline constexpr int kDepthDriveMinPx = 150;  // the drive list beside the icon row, at least

inline constexpr const char* kDepthUnitsLine = QT_TRANSLATE_NOOP(
    "velmora::DepthDialog",
    "MB/s: 10^6 bytes per second; IOPS: transfers per second; µs: microseconds of completion "
    "latency, mean or 99th percentile.");

// The presets: which tests the window shows, by the group of their rows.
struct DepthPreset {
    const char* memberName;
    const char* text;  // through the dialog's translation
    uint32_t group;
};
inline constexpr DepthPreset kDepthPresets[] = {
    {"default", QT_TRANSLATE_NOOP("velmora::DepthDialog", "Default"), kGroupDepthDefault},
    {"nvme", QT_TRANSLATE_NOOP("velmora::DepthDialog", "NVMe"), kGroupDepthNvme},
};

// The units radios: the figure the score buttons show, and what a screen
// reader says after it; both texts go through the dialog's translation.
struct DepthUnitRow {
    const char* memberName;
    const char* text;
    const char* spokenUnit;
    double DepthFigures::*figure;
};

inline constexpr DepthUnitRow kDepthUnits[] = {
    {"m_radioMbPerSec", QT_TRANSLATE_NOOP("velmora::DepthDialog", "MB/s"),
     QT_TRANSLATE_NOOP("velmora::DepthDialog", "MB/s"), &DepthFigures::mbPerSec},
    {"m_radioIops", QT_TRANSLATE_NOOP("velmora::DepthDialog", "IOPS"),
     QT_TRANSLATE_NOOP("velmora::DepthDialog", "IOPS"), &DepthFigures::iops},
    {"m_radioMeanUs", QT_TRANSLATE_NOOP("velmora::DepthDialog", "µs mean"),
     QT_TRANSLATE_NOOP("velmora::DepthDialog", "microseconds mean latency"),
     &DepthFigures::meanLatencyUs},
    {"m_radioP99Us", QT_TRANSLATE_NOOP("velmora::DepthDialog", "µs p99"),
     QT_TRANSLATE_NOOP("velmora::DepthDialog", "microseconds 99th percentile latency"),
     &DepthFigures::p99LatencyUs},
};

inline constexpr const char* kHintMbPerSec =
    QT_TRANSLATE_NOOP("velmora::DepthDialog", "MB/s: 10^6 bytes per second");
inline constexpr const char* kHintDepthSeconds =
    QT_TRANSLATE_NOOP("velmora::DepthDialog",
                      "How long each test is timed, after a warm-up that is not counted");
inline constexpr const char* kHintDepthRuns = QT_TRANSLATE_NOOP(
    "velmora::DepthDialog",
    "How often each test is measured: the median shows, the spread in its hint and the report\n"
    "Until ±3 %: until its interval is that narrow, at most 9 runs\n"
    "Steady state: in rounds until steady by SNIA's rule, at most 25\n"
    "Preconditioned: the same, after the work file is written twice");
inline constexpr const char* kHintDepthPreset =
    QT_TRANSLATE_NOOP("velmora::DepthDialog",
                      "Which tests the window shows: Default, or NVMe for fast drives");
inline constexpr const char* kHintDepthMix =
    QT_TRANSLATE_NOOP("velmora::DepthDialog", "The share of reads and writes in the Mix tests");

}  // namespace velmora
