// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/run_conditions_summary.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

using Json = nlohmann::ordered_json;

// Reads the fill band and write cache out of a run's JSON and compares them between runs. Values
// that are missing stay empty, and the two comparisons treat that differently: conditionsDiffer
// ignores an empty field, while conditionsUnknown reports it. Both can be true of the same pair,
// when the fill bands differ and one run lacks its write cache.
std::string textOf(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Doubles as the check for a valid band: null means the word is none of the three.
const char* bandWords(const std::string& band)
{
    if (band == "under25") return "under 25 %";
    if (band == "25to75") return "25-75 %";
    if (band == "over75") return "over 75 %";
    return nullptr;
}

bool fieldsDiffer(const std::string& a, const std::string& b)
{
    return !a.empty() && !b.empty() && a != b;
}

}  // namespace

ConditionsSummary conditionsOfRun(const Json& run)
{
    ConditionsSummary summary;
    if (!run.is_object() || !run.contains("conditions") || !run["conditions"].is_object())
        return summary;
    const Json& conditions = run["conditions"];
    summary.known = true;
    // An unrecognised band is left empty and so counts as unknown, not as a difference.
    if (bandWords(textOf(conditions, "fillBand")))
        summary.fillBand = textOf(conditions, "fillBand");
    summary.writeCache = textOf(conditions, "writeCache");
    std::string fill = "fill level unknown";
    const auto percent = conditions.find("fillPercent");
    if (percent != conditions.end() && percent->is_number() && bandWords(summary.fillBand)) {
        char text[64];
        // Rounded down so that the number agrees with its band: 24.6 reads "24 % full (under 25
        // %)", where rounding to the nearest would print 25.
        std::snprintf(text, sizeof text, "%.0f %% full (%s)", std::floor(percent->get<double>()),
                      bandWords(summary.fillBand));
        fill = text;
    }
    summary.text = fill + ", write cache " +
                   (summary.writeCache.empty() ? std::string("unknown") : summary.writeCache);
    return summary;
}

ConditionsSummary conditionsOfRunText(const std::string& runJsonText)
{
    // With exceptions off, text that is no JSON parses to a discarded value, which is no object
    // and so gives unknown conditions.
    return conditionsOfRun(Json::parse(runJsonText, nullptr, false));
}

bool conditionsDiffer(const ConditionsSummary& a, const ConditionsSummary& b)
{
    return a.known && b.known &&
           (fieldsDiffer(a.fillBand, b.fillBand) || fieldsDiffer(a.writeCache, b.writeCache));
}

bool conditionsUnknown(const ConditionsSummary& a, const ConditionsSummary& b)
{
    for (const ConditionsSummary* run : {&a, &b}) {
        // Stricter than `known`: conditions that are present but lack one of the two fields count
        // as unknown too.
        if (!run->known || run->fillBand.empty() || run->writeCache.empty()) return true;
    }
    return false;
}

}  // namespace velmora
