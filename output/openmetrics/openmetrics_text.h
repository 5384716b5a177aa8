// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A run as OpenMetrics text for node_exporter's textfile collector: each
// figure of the run's summary in its family (metric_family.h), when the run
// was and whether it succeeded. Written in what both OpenMetrics and the
// Prometheus text format 0.0.4 that node_exporter 1.5 reads take: gauges and
// summaries only, no timestamps, "# UNIT" and "# EOF", which 0.0.4 reads as
// comments.

#include <cstdint>
#include <string>
#include <string_view>

#include "output/json/json_values.h"

namespace velmora {

// `run` is the run's JSON; a run that did not test gives the run's two
// metrics alone. `endedAtSeconds` (since 1970) stands in for the start of a
// run that never started.
std::string openMetricsText(const Json& run, bool success, int64_t endedAtSeconds);

// A label's value as the format writes it between quotes: \ " and a newline
// escaped with a backslash.
std::string escapedLabelValue(std::string_view value);

}  // namespace velmora
