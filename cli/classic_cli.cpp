// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/classic_cli.h"

#include <bit>

#include "cli/cli_host.h"
#include "cli/result_lines.h"
#include "cli/run_output.h"
#include "cli/storage_json.h"
#include "cli/run_support.h"
#include "engine/classic/classic_run.h"
#include "output/report.h"

namespace velmora {

namespace {

// The report with Linux line ends.
std::string withNewlines(const std::string& crlfText)
{
    std::string text;
    text.reserve(crlfText.size());
    for (size_t i = 0; i < crlfText.size(); ++i) {
        if (crlfText[i] == '\r' && i + 1 < crlfText.size() && crlfText[i + 1] == '\n') continue;
        text += crlfText[i];
    }
    return text;
}

void setScores(Json& run, CliHost& host)
{
    Json scores = Json::object();
    for (const TestRow& score : classicTests()) scores[std::string(score.token)] = host.getValue(score.score);
    run["scores"] = std::move(scores);
    Json pairs = Json::object();
    for (const TestRow* test : singleTestsInRunOrder(classicTests())) {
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
        item["test"] = test ? std::string(test->token) : std::string();
        item["name"] = record.name;
        item["passes"] = record.passes;
        item["bytes"] = record.bytes;
        item["elapsedMs"] = record.elapsedMs;
        setCache(item, record.cacheBypassed, record.cache);
        setTraffic(item, record.traffic);
        tests.push_back(std::move(item));
    }
    return tests;
}

// The classic run's part of the runner's output: its request, scores and
// records in the JSON, its result lines and 13-line report as text.
class ClassicPrinter final : public RunPrinter {
public:
    ClassicPrinter(const CliOptions& options, const RunOutcome& outcome, CliHost& host, std::string driveRoot)
        : m_options(options), m_outcome(outcome), m_host(host), m_driveRoot(std::move(driveRoot))
    {
    }

    void writeRequest(Json& run) const override
    {
        run["sizeMb"] = m_options.sizeMb;
        run["sizeText"] = m_options.sizeText;
        run["copySizeBytes"] = m_options.copySizeBytes;
        run["copySizeText"] = m_options.copySizeText;
        run["units"] = m_options.unitsOpsPerMin ? "ops" : "kbps";
        Json selected = Json::array();
        for (const TestRow* test : singleTestsInRunOrder(classicTests())) {
            if (m_options.mask & test->maskBit) selected.push_back(std::string(test->token));
        }
        run["selected"] = std::move(selected);
    }

    void writeRecords(Json& run) const override
    {
        setScores(run, m_host);
        run["tests"] = testsJson(m_outcome);
    }

    void printText(CliContext& context) const override
    {
        for (const TestRecord& record : m_outcome.tests) context.err << testResultLine(record, m_host) << '\n';
        context.err.flush();
        context.out << withNewlines(buildReport(reportFiguresOf(m_host), m_driveRoot, m_options.sizeText,
                                                m_options.copySizeText));
    }

    size_t testsSelected() const override { return static_cast<size_t>(std::popcount(m_options.mask & kMaskAll)); }
    size_t testsRecorded() const override { return m_outcome.tests.size(); }

private:
    const CliOptions& m_options;
    const RunOutcome& m_outcome;
    CliHost& m_host;
    std::string m_driveRoot;
};

}  // namespace

int runClassicProfile(const CliOptions& options, CliContext& context)
{
    const DriveChoice drive = chooseDriveRoot(options, context);
    CliHost host(options.unitsOpsPerMin, context.progress ? &context.err : nullptr);
    RunOutcome outcome;
    if (readyToRun(drive, context, outcome)) {
        RunEnvironment environment{{context.files, context.tick, context.cancel}, context.copySeconds};
        environment.sleepInhibitor = context.sleepInhibitor;
        const RunRequest request{drive.root, options.sizeMb, options.copySizeBytes, std::nullopt, options.mask};
        outcome = runBenchmark(host, request, environment);
    }
    return finishRun(options, drive.root, outcome, ClassicPrinter(options, outcome, host, drive.root), context);
}

}  // namespace velmora
