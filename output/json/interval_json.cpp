// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/json/interval_json.h"

#include <nlohmann/json.hpp>

#include "engine/run/confidence_interval.h"

namespace velmora {

void setIntervals(Json& test, const std::vector<FigureRuns>& figures)
{
    Json intervals = Json::object();
    for (const auto& [figure, values] : figures) {
        const std::optional<ConfidenceInterval> interval = confidenceInterval95(values);
        if (!interval) continue;
        intervals[std::string(figure)] = {{"ci95Low", jsonReal(interval->low)},
                                          {"ci95High", jsonReal(interval->high)},
                                          {"runs", interval->runs}};
    }
    if (!intervals.empty()) test["intervals"] = std::move(intervals);
}

}  // namespace velmora
