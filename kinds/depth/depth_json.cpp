// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/depth/depth_json.h"

#include <nlohmann/json.hpp>

#include "engine/depth/depth_tests.h"
#include "kinds/depth/depth_kind.h"
#include "output/json/interval_json.h"
#include "output/json/latency_json.h"
#include "output/json/storage_json.h"

namespace velmora {

namespace {

// Builds the queue-depth members of a run's JSON from the settings and the outcome that DepthJson
// holds. The request comes from the settings; the facts and records come from the outcome, which
// is held by reference and so must be filled before they are written. Each record is joined to its
// row of the test table by its score, and then gets its figures, runs, intervals and optional
// parts. One function writes the figures of both a test and each of its runs, so the two carry the
// same keys.
void setFigures(Json& json, const DepthFigures& f)
{
    json["transfers"] = f.transfers;
    json["bytes"] = f.bytes;
    json["readTransfers"] = f.readTransfers;
    json["elapsedMs"] = f.elapsedMs;
    json["mbPerSec"] = jsonReal(f.mbPerSec);
    json["iops"] = jsonReal(f.iops);
    json["meanLatencyUs"] = jsonReal(f.meanLatencyUs);
    json["p50LatencyUs"] = jsonReal(f.p50LatencyUs);
    json["p99LatencyUs"] = jsonReal(f.p99LatencyUs);
    json["p999LatencyUs"] = jsonReal(f.p999LatencyUs);
    json["maxLatencyUs"] = jsonReal(f.maxLatencyUs);
}

// "round" is null unless steadiness was reached, while "rounds" gives the count either way: steady
// after 7 rounds gives 7 and 7, not steady after 25 gives null and 25.
Json steadyJson(const SteadyState& steady)
{
    Json json = {{"reached", steady.reached},
                 {"round", steady.reached ? Json(steady.rounds) : Json()},
                 {"rounds", steady.rounds}};
    if (const std::optional<SteadyWindow>& w = steady.window) {
        // Both ends belong to the window, hence the + 1: with 5 rounds ending at round 7,
        // firstRound is 7 - 5 + 1 = 3.
        json["window"] = {{"firstRound", w->lastRound - kSteadyWindowRounds + 1},
                          {"lastRound", w->lastRound},
                          {"averageIops", jsonReal(w->average)},
                          {"minimumIops", jsonReal(w->minimum)},
                          {"maximumIops", jsonReal(w->maximum)},
                          {"slopeIopsPerRound", jsonReal(w->slopePerRound)},
                          {"rangeHolds", w->rangeHolds},
                          {"slopeHolds", w->slopeHolds}};
    } else {
        // The key is written as null, not left out, when there is no window.
        json["window"] = Json();
    }
    return json;
}

void setIntervalsOf(Json& json, const DepthTestRecord& record)
{
    // The values come from figureRuns, as in depthIntervalsText, so the intervals in the JSON and
    // in the text rest on the same runs.
    const std::vector<DepthFigures> runs = figureRuns(record);
    setIntervals(json, {{"mbPerSec", figureValues(runs, &DepthFigures::mbPerSec)},
                        {"iops", figureValues(runs, &DepthFigures::iops)},
                        {"p50LatencyUs", figureValues(runs, &DepthFigures::p50LatencyUs)},
                        {"p99LatencyUs", figureValues(runs, &DepthFigures::p99LatencyUs)}});
}

Json testJson(const DepthTestRecord& record)
{
    // A score with no row in the table is not an error here: the test is written with an empty
    // token and a default DepthSpec. The direction is then left empty too, since the default one
    // would read as a real direction.
    const TestRow* row = rowOf(depthTests(), record.score);
    const DepthSpec spec = row ? row->depth : DepthSpec{};
    Json json;
    json["test"] = row ? std::string(row->token) : std::string();
    json["name"] = record.name;
    json["depthTest"] = std::string(spec.testToken);
    json["direction"] = row ? std::string(depthDirectionText(spec.direction)) : std::string();
    json["blockBytes"] = spec.blockBytes;
    json["pattern"] = spec.pattern == DepthPattern::Random ? "random" : "sequential";
    json["queueDepth"] = spec.queueDepth;
    json["threads"] = spec.threads;
    setFigures(json, record.figures);
    // Json::array() keeps a test without runs an empty list; a default Json would be written as
    // null.
    Json runs = Json::array();
    for (const DepthFigures& figures : record.runs) {
        Json run;
        setFigures(run, figures);
        runs.push_back(std::move(run));
    }
    json["runs"] = std::move(runs);
    setIntervalsOf(json, record);
    // Unlike the null members above, these two are left out when the record has no value. The
    // condition asks whether a value is present, so a settled of false is still written.
    if (record.settled) json["settled"] = *record.settled;
    if (record.steady) json["steadyState"] = steadyJson(*record.steady);
    json["latencyHistogram"] = latencyHistogramJson(record.latency);
    setCache(json, record.cacheBypassed, record.cache);
    setTraffic(json, record.traffic);
    return json;
}

}  // namespace

const char* DepthJson::profile() const
{
    return depthKind().jsonProfile();
}

void DepthJson::writeRequest(Json& run) const
{
    // An unset size or time is written as 0, where the optional percentages below become null.
    run["sizeMb"] = m_settings.sizeMb.value_or(0);
    run["seconds"] = m_settings.seconds.value_or(0);
    run["warmupSeconds"] = m_settings.warmupSeconds;
    run["runsPerTest"] = m_settings.runsPerTest;
    run["untilStablePercent"] =
        m_settings.untilStablePercent ? Json(*m_settings.untilStablePercent) : Json();
    run["steadyState"] = m_settings.steadyState;
    run["precondition"] = m_settings.precondition;
    // Null has to mark a run without a mix, because 0 is a share that --mix accepts.
    run["mixReadPercent"] = m_settings.mixReadPercent ? Json(*m_settings.mixReadPercent) : Json();
    Json selected = Json::array();
    // The tokens follow the run order, not the order they were typed in, so two lists that name
    // the same tests give the same array.
    for (const TestRow* test : singleTestsInRunOrder(depthTests())) {
        if (m_settings.mask & test->maskBit) selected.push_back(std::string(test->token));
    }
    run["selected"] = std::move(selected);
}

void DepthJson::writeFacts(Json& run) const
{
    run["engine"] = m_outcome.engine;
    // A string: a 64-bit seed does not survive a reader's double.
    run["seed"] = std::to_string(m_outcome.seed);
    run["bufferMemory"] = m_outcome.bufferMemory;
    run["bufferBytes"] = m_outcome.bufferBytes;
    // What the steady-state rule assumes of a drive it was not told: no purge came first.
    if (m_settings.steadyState || m_settings.precondition) run["purged"] = false;
}

void DepthJson::writeRecords(Json& run) const
{
    Json tests = Json::array();
    for (const DepthTestRecord& record : m_outcome.tests) tests.push_back(testJson(record));
    run["tests"] = std::move(tests);
}

}  // namespace velmora
