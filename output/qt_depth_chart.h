// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The queue-depth run's results as a chart, for the window and its picture
// files: a bar per test of its MB/s beside a bar of its 99th percentile
// completion latency, a test whose figure may not be the drive's marked.

#include <vector>

#include <QRectF>
#include <QString>

#include "output/qt_chart_frame.h"

class QPainter;

namespace velmora {

struct DepthChartRow {
    QString test;  // "RND4K Q32T1 Read"
    double mbPerSec = 0;
    double p99LatencyUs = 0;
    bool cacheMarked = false;  // its cache verdict is not "bypassed"
};

// Into `area`, in the painter's logical units; no rows: a line saying there
// are no results yet.
void paintDepthChart(QPainter& painter, const QRectF& area, const std::vector<DepthChartRow>& rows,
                     const ChartColours& colours);

}  // namespace velmora
