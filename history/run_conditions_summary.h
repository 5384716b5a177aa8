// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The conditions of a run that join its comparison key: the file system's
// fill band at the start and the drive's write cache. Runs whose conditions
// differ measured different things; a run kept before runs recorded them
// (or one whose system did not say) compares with any, marked "conditions
// unknown".

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace velmora {

struct ConditionsSummary {
    bool known = false;      // the run's JSON has its conditions
    std::string fillBand;    // "under25", "25to75", "over75"; "" unknown
    std::string writeCache;  // "write back", "write through"; "" unknown
    std::string text;        // for people: "42 % full (25-75 %), write cache write back"
};

// The conditions in a run's JSON; not known where it has none.
ConditionsSummary conditionsOfRun(const nlohmann::ordered_json& run);
ConditionsSummary conditionsOfRunText(const std::string& runJsonText);

// Both runs' conditions are known and differ in the fill band or the write cache.
bool conditionsDiffer(const ConditionsSummary& a, const ConditionsSummary& b);
// What one run or the other does not say of its conditions.
bool conditionsUnknown(const ConditionsSummary& a, const ConditionsSummary& b);

}  // namespace velmora
