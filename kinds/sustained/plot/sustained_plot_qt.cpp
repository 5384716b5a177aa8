// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The chart through the window's own drawing code, on Qt's offscreen
// platform: the runner needs no display for it.

#include <memory>

#include <QGuiApplication>

#include "kinds/sustained/sustained_json.h"
#include "kinds/sustained/sustained_plot.h"
#include "output/qt_offscreen_app.h"
#include "output/qt_sustained_chart.h"

namespace velmora {

std::optional<std::string> writeSustainedPlot(const std::string& path,
                                              const SustainedRunOutcome& outcome)
{
    const std::unique_ptr<QGuiApplication> app = offscreenAppIfNone();
    const std::optional<QString> error =
        saveSustainedChart(path, outcome, QSize(960, 480), 1, false);
    if (error) return error->toStdString();
    return std::nullopt;
}

void paintSustainedCardChart(QPainter& painter, const QRectF& area, const Json& run, bool dark)
{
    paintSustainedChart(painter, area, sustainedOutcomeOf(run), chartColours(dark));
}

}  // namespace velmora
