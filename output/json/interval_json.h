// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A repeated test's intervals as its JSON holds them: per figure its 95 %
// interval and the runs it was drawn from,
// "intervals": {"mbPerSec": {"ci95Low": 1790.2, "ci95High": 1835.0, "runs": 5}}.

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/run/confidence_interval.h"

#include "output/json/json_values.h"

namespace velmora {

// A figure's name and its value in each run.
using FigureRuns = std::pair<std::string_view, std::vector<double>>;

// The test's "intervals" of the figures with two runs or more; none written
// when no figure has.
void setIntervals(Json& test, const std::vector<FigureRuns>& figures);

// {"ci95Low": 1790.2, "ci95High": 1835.0, "runs": 5}.
Json intervalJson(const ConfidenceInterval& interval);
// A comparison's intervals and verdicts per run, null where a run has none.
Json intervalsJson(const std::vector<std::optional<ConfidenceInterval>>& intervals);
Json significanceJson(const std::vector<std::optional<bool>>& significant);

}  // namespace velmora
