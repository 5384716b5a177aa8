// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/json/interval_json.h"

#include <nlohmann/json.hpp>

namespace velmora {

// Writes the confidence intervals of repeated tests as JSON, setIntervals by figure name inside a
// test's object and the other functions as values or lists for a comparison.
void setIntervals(Json& test, const std::vector<FigureRuns>& figures)
{
    Json intervals = Json::object();
    for (const auto& [figure, values] : figures) {
        const std::optional<ConfidenceInterval> interval = confidenceInterval95(values);
        // A figure without an interval gets no key, not a null.
        if (!interval) continue;
        intervals[std::string(figure)] = intervalJson(*interval);
    }
    if (!intervals.empty()) test["intervals"] = std::move(intervals);
}

Json intervalJson(const ConfidenceInterval& interval)
{
    return {{"ci95Low", jsonReal(interval.low)},
            {"ci95High", jsonReal(interval.high)},
            {"runs", interval.runs}};
}

Json intervalsJson(const std::vector<std::optional<ConfidenceInterval>>& intervals)
{
    Json list = Json::array();
    // Null holds the place of a run without an interval, so positions still match the input.
    for (const auto& interval : intervals)
        list.push_back(interval ? intervalJson(*interval) : Json());
    return list;
}

Json significanceJson(const std::vector<std::optional<bool>>& significant)
{
    Json list = Json::array();
    // Tests the optional and not the verdict: false is written as false, and only a missing
    // verdict as null.
    for (const auto& apart : significant) list.push_back(apart ? Json(*apart) : Json());
    return list;
}

}  // namespace velmora
