// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The sustained write's chart, drawn with QPainter for the window, the
// picture files and printing alike: MB/s over GiB written, the write cache's
// end marked and labelled, the speed after it drawn as a line, the read-back
// where there is one, and the drive's temperatures on a second axis with
// their warning thresholds.

#include <optional>
#include <string>

#include <QRectF>
#include <QSize>
#include <QString>

#include "engine/sustained/sustained_run.h"
#include "output/qt_chart_frame.h"

class QPainter;

namespace velmora {

// Into `area`, in the painter's logical units (text of 11 px, lines of one).
void paintSustainedChart(QPainter& painter, const QRectF& area, const SustainedRunOutcome& outcome,
                         const ChartColours& colours);

// The chart saved at `path` (its bytes as the system takes them; saveFile:
// a failure keeps what was there, a link or a file that is not a regular one
// is refused): SVG for a ".svg" name, else PNG, of `size` logical pixels at
// `scale` (2: a 200 % screen). The reason when it cannot be saved.
std::optional<QString> saveSustainedChart(const std::string& path,
                                          const SustainedRunOutcome& outcome, QSize size,
                                          qreal scale, bool dark);

}  // namespace velmora
