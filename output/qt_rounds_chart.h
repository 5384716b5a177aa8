// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A queue-depth test's steady-state rounds, drawn with QPainter: its IOPS
// round by round, the five rounds the rule weighed last (steady or not)
// shaded, with their average, the band of ±10 % about it and their best-fit
// line.

#include <optional>
#include <vector>

#include <QRectF>
#include <QString>

#include "engine/depth/steady_state.h"
#include "output/qt_chart_frame.h"

class QPainter;

namespace velmora {

struct ChartedRounds {
    QString title;             // the test, "SEQ1M Q1T1 Write"
    std::vector<double> iops;  // each round's, in order
    SteadyState steady;        // what the rule found
};

// Into `area`, in the painter's logical units (text of 11 px, lines of one).
void paintRoundsChart(QPainter& painter, const QRectF& area, const ChartedRounds& rounds,
                      const ChartColours& colours);

}  // namespace velmora
