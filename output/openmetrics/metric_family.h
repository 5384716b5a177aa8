// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Which metric family a run's figure goes to, from the figure's unit (and,
// where one unit means more than one thing, its name): one table for every
// kind, so a kind's figures become metrics once their unit has a row.

#include <optional>
#include <string>
#include <vector>

#include "history/run_summary.h"

namespace velmora {

// One family of metrics, named with its unit as Prometheus' conventions ask.
struct MetricFamily {
    std::string name;  // "velmora_latency_seconds"
    std::string type;  // "gauge" or "summary": what node_exporter's text format 0.0.4 takes too
    std::string unit;  // the OpenMetrics UNIT, the end of the name; empty for none
    std::string help;
};

// Where one figure goes: its family, the figure in the family's unit, and
// the label that tells it from the test's other figures in that family.
struct FigureMetric {
    const MetricFamily* family = nullptr;
    double value = 0;
    std::string partLabel;  // "figure", "quantile", "class"
    std::string partValue;  // "kbPerSec", "0.99", "corrupted"
};

// Every family the figures can go to, in the order they are written.
const std::vector<MetricFamily>& figureFamilies();

// The figure's metric; nullopt for a figure that no row takes (a unit
// without a row, a latency that is not a percentile).
std::optional<FigureMetric> figureMetric(const RunFigure& figure);

}  // namespace velmora
