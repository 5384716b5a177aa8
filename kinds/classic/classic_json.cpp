// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/classic/classic_json.h"

#include <nlohmann/json.hpp>

#include "kinds/classic/classic_intervals.h"
#include "kinds/classic/classic_kind.h"
#include "kinds/list_choices.h"
#include "output/json/storage_json.h"

namespace velmora {

namespace {

// Writes the classic run's JSON in two parts: the request, from a copy of the settings, and the
// results, from the run's outcome and its host's scores. The class holds the outcome and the host
// by reference, so both must outlive it, and writeRecords() shows what they hold when it is
// called. The scores, pairs, tests and selection are all named by the test table's tokens, so a
// reader can match them with one another.
void setScores(Json& run, RunHost& host)
{
    Json scores = Json::object();
    for (const TestRow& score : classicTests())
        scores[std::string(score.token)] = host.getValue(score.score);
    run["scores"] = std::move(scores);
    Json pairs = Json::object();
    for (const TestRow* test : singleTestsInRunOrder(classicTests())) {
        // Each single copy test gets a pair whether or not it was selected, so the members here do
        // not depend on the run.
        if (test->kind != TestKind::Copy) continue;
        const ScorePair pair = host.getPair(test->score);
        Json& figures = pairs[std::string(test->token)];
        figures["kbPerSec"] = pair.kbPerSec;
        figures["opsPerMin"] = pair.opsPerMin;
    }
    run["pairs"] = std::move(pairs);
}

Json testsJson(const RunOutcome& outcome)
{
    Json tests = Json::array();
    for (const TestRecord& record : outcome.tests) {
        const TestRow* test = rowOf(classicTests(), record.score);
        Json item;
        // A record whose score has no row in the table gets an empty token and is treated as no
        // copy test; its name is still written.
        item["test"] = test ? std::string(test->token) : std::string();
        item["name"] = record.name;
        item["passes"] = record.passes;
        item["bytes"] = record.bytes;
        item["elapsedMs"] = record.elapsedMs;
        setCache(item, record.cacheBypassed, record.cache);
        setTraffic(item, record.traffic);
        const bool copy = test && test->kind == TestKind::Copy;
        Json runs = Json::array();
        for (const ClassicRunFigures& figures : record.runs) {
            Json run = {{"kbPerSec", figures.kbPerSec}};
            if (copy) run["opsPerMin"] = figures.opsPerMin;
            run["bytes"] = figures.bytes;
            run["passes"] = figures.passes;
            run["elapsedMs"] = figures.elapsedMs;
            runs.push_back(std::move(run));
        }
        item["runs"] = std::move(runs);
        setIntervals(item, classicFigureRuns(record));
        // Left out when the record has no answer, which keeps "not settled" apart from "does not
        // apply".
        if (record.settled) item["settled"] = *record.settled;
        tests.push_back(std::move(item));
    }
    return tests;
}

}  // namespace

std::string sizeText(const ClassicSettings& settings)
{
    // An unset size is looked up as 0, and a size without a choice gives an empty text.
    const ListChoice* choice = findChoice(sizeChoices(), settings.sizeMb.value_or(0));
    return choice ? choice->text : std::string();
}

std::string copySizeText(const ClassicSettings& settings)
{
    return choiceTextOfBytes(copySizeChoices(), settings.copySizeBytes.value_or(0));
}

const char* ClassicJson::profile() const
{
    return classicKind().jsonProfile();
}

void ClassicJson::writeRequest(Json& run) const
{
    const uint32_t sizeMb = m_settings.sizeMb.value_or(0);
    const uint32_t copySizeBytes = m_settings.copySizeBytes.value_or(0);
    run["sizeMb"] = sizeMb;
    run["sizeText"] = sizeText(m_settings);
    run["copySizeBytes"] = copySizeBytes;
    run["copySizeText"] = copySizeText(m_settings);
    run["units"] = m_settings.unitsOpsPerMin ? "ops" : "kbps";
    run["runsPerTest"] = m_settings.runsPerTest;
    // An unset percentage is written as null, so the member is there in either case.
    run["untilStablePercent"] =
        m_settings.untilStablePercent ? Json(*m_settings.untilStablePercent) : Json();
    Json selected = Json::array();
    for (const TestRow* test : singleTestsInRunOrder(classicTests())) {
        // Composites are not listed by their own tokens; a mask made from one shows up as the
        // single tests whose bits it sets.
        if (m_settings.mask & test->maskBit) selected.push_back(std::string(test->token));
    }
    run["selected"] = std::move(selected);
}

void ClassicJson::writeRecords(Json& run) const
{
    setScores(run, m_scores);
    run["tests"] = testsJson(m_outcome);
}

}  // namespace velmora
