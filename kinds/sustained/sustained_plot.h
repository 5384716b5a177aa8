// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's --plot: the sustained write's chart as a picture file; the
// chart on a run's result card.

#include <optional>
#include <string>

#include "engine/sustained/sustained_run.h"
#include "output/json/json_values.h"

class QPainter;
class QRectF;

namespace velmora {

// Writes the chart into `path` (SVG for a ".svg" name, else PNG); the
// reason when it cannot.
std::optional<std::string> writeSustainedPlot(const std::string& path,
                                              const SustainedRunOutcome& outcome);

// The chart of the run in `run` (its JSON) into `area`.
void paintSustainedCardChart(QPainter& painter, const QRectF& area, const Json& run, bool dark);

}  // namespace velmora
