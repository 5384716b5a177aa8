// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The chart through the window's own drawing code, on Qt's offscreen
// platform: the runner needs no display for it.

#include <memory>

#include <QGuiApplication>

#include "kinds/sustained/sustained_plot.h"
#include "output/qt_sustained_chart.h"

namespace velmora {

std::optional<std::string> writeSustainedPlot(const std::string& path,
                                              const SustainedRunOutcome& outcome)
{
    std::unique_ptr<QGuiApplication> app;
    if (!QGuiApplication::instance()) {
        static int argc = 3;
        static char name[] = "velmora-cli";
        static char platformOption[] = "-platform";
        static char offscreen[] = "offscreen";
        static char* argv[] = {name, platformOption, offscreen, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    const std::optional<QString> error =
        saveSustainedChart(path, outcome, QSize(960, 480), 1, false);
    if (error) return error->toStdString();
    return std::nullopt;
}

}  // namespace velmora
