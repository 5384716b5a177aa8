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

void writeScores(JsonWriter& json, CliHost& host)
{
    json.key("scores").beginObject();
    for (const TestRow& score : classicTests()) json.key(score.token).number(host.getValue(score.score));
    json.endObject();
    json.key("pairs").beginObject();
    for (const TestRow* test : singleTestsInRunOrder(classicTests())) {
        if (test->kind != TestKind::Copy) continue;
        const ScorePair pair = host.getPair(test->score);
        json.key(test->token).beginObject();
        json.key("kbPerSec").number(pair.kbPerSec);
        json.key("opsPerMin").number(pair.opsPerMin);
        json.endObject();
    }
    json.endObject();
}

void writeTests(JsonWriter& json, const RunOutcome& outcome)
{
    json.key("tests").beginArray();
    for (const TestRecord& record : outcome.tests) {
        const TestRow* test = rowOf(classicTests(), record.score);
        json.beginObject();
        json.key("test").string(test ? test->token : std::string_view());
        json.key("name").string(record.name);
        json.key("passes").unsignedNumber(record.passes);
        json.key("bytes").unsignedNumber(record.bytes);
        json.key("elapsedMs").number(record.elapsedMs);
        writeCacheJson(json, record.cacheBypassed, record.cache);
        writeTrafficJson(json, record.traffic);
        json.endObject();
    }
    json.endArray();
}

// The classic run's part of the runner's output: its request, scores and
// records in the JSON, its result lines and 13-line report as text.
class ClassicPrinter final : public RunPrinter {
public:
    ClassicPrinter(const CliOptions& options, const RunOutcome& outcome, CliHost& host, std::string driveRoot)
        : m_options(options), m_outcome(outcome), m_host(host), m_driveRoot(std::move(driveRoot))
    {
    }

    void writeRequest(JsonWriter& json) const override
    {
        json.key("sizeMb").unsignedNumber(m_options.sizeMb);
        json.key("sizeText").string(m_options.sizeText);
        json.key("copySizeBytes").unsignedNumber(m_options.copySizeBytes);
        json.key("copySizeText").string(m_options.copySizeText);
        json.key("units").string(m_options.unitsOpsPerMin ? "ops" : "kbps");
        json.key("selected").beginArray();
        for (const TestRow* test : singleTestsInRunOrder(classicTests())) {
            if (m_options.mask & test->maskBit) json.string(test->token);
        }
        json.endArray();
    }

    void writeRecords(JsonWriter& json) const override
    {
        writeScores(json, m_host);
        writeTests(json, m_outcome);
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
