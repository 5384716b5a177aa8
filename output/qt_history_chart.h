// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// One figure over the kept runs, drawn with QPainter: a point per run at the
// time it started (the axis in local time), joined oldest to newest; runs that
// measured something else drawn hollow, the runs picked in the list ringed, a
// repeated run's 95 % interval an error bar through its point.

#include <optional>
#include <utility>
#include <vector>

#include <QDateTime>
#include <QRectF>
#include <QString>

#include "output/qt_chart_frame.h"

class QPainter;

namespace velmora {

struct ChartedRun {
    QDateTime startedAt;
    double value = 0;
    bool otherKey = false;  // its comparison key is not the newest charted run's
    bool picked = false;
    // A repeated run's 95 % interval, drawn as an error bar; none for a single run.
    std::optional<std::pair<double, double>> interval{};
};

struct FigureHistory {
    QString title;                 // "Read KB/s", the legend
    QString unit;                  // over the value axis
    std::vector<ChartedRun> runs;  // oldest first
};

// Into `area`, in the painter's logical units (text of 11 px, lines of one).
void paintHistoryChart(QPainter& painter, const QRectF& area, const FigureHistory& history,
                       const ChartColours& colours);

}  // namespace velmora
