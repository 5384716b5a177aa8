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
std::string WithNewlines(const std::string& crlfText)
{
    std::string text;
    text.reserve(crlfText.size());
    for (size_t i = 0; i < crlfText.size(); ++i) {
        if (crlfText[i] == '\r' && i + 1 < crlfText.size() && crlfText[i + 1] == '\n') continue;
        text += crlfText[i];
    }
    return text;
}

void WriteScores(JsonWriter& json, CliHost& host)
{
    json.Key("scores").BeginObject();
    for (const TestRow& score : classicTests()) json.Key(score.token).Number(host.GetValue(score.score));
    json.EndObject();
    json.Key("pairs").BeginObject();
    for (const TestRow* test : singleTestsInRunOrder(classicTests())) {
        if (test->kind != TestKind::Copy) continue;
        const ScorePair pair = host.GetPair(test->score);
        json.Key(test->token).BeginObject();
        json.Key("kbPerSec").Number(pair.kbPerSec);
        json.Key("opsPerMin").Number(pair.opsPerMin);
        json.EndObject();
    }
    json.EndObject();
}

void WriteTests(JsonWriter& json, const RunOutcome& outcome)
{
    json.Key("tests").BeginArray();
    for (const TestRecord& record : outcome.tests) {
        const TestRow* test = rowOf(classicTests(), record.score);
        json.BeginObject();
        json.Key("test").String(test ? test->token : std::string_view());
        json.Key("name").String(record.name);
        json.Key("passes").UnsignedNumber(record.passes);
        json.Key("bytes").UnsignedNumber(record.bytes);
        json.Key("elapsedMs").Number(record.elapsedMs);
        writeCacheJson(json, record.cacheBypassed, record.cache);
        json.EndObject();
    }
    json.EndArray();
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
        json.Key("sizeMb").UnsignedNumber(m_options.sizeMb);
        json.Key("sizeText").String(m_options.sizeText);
        json.Key("copySizeBytes").UnsignedNumber(m_options.copySizeBytes);
        json.Key("copySizeText").String(m_options.copySizeText);
        json.Key("units").String(m_options.unitsOpsPerMin ? "ops" : "kbps");
        json.Key("selected").BeginArray();
        for (const TestRow* test : singleTestsInRunOrder(classicTests())) {
            if (m_options.mask & test->maskBit) json.String(test->token);
        }
        json.EndArray();
    }

    void writeRecords(JsonWriter& json) const override
    {
        WriteScores(json, m_host);
        WriteTests(json, m_outcome);
    }

    void printText(CliContext& context) const override
    {
        for (const TestRecord& record : m_outcome.tests) context.err << TestResultLine(record, m_host) << '\n';
        context.err.flush();
        context.out << WithNewlines(BuildReport(reportFiguresOf(m_host), m_driveRoot, m_options.sizeText,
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

int RunClassicProfile(const CliOptions& options, CliContext& context)
{
    const DriveChoice drive = ChooseDriveRoot(options, context);
    CliHost host(options.unitsOpsPerMin, context.progress ? &context.err : nullptr);
    RunOutcome outcome;
    if (!drive.usable) {
        outcome.failures.push_back(drive.failure);
    } else if (Cancelled(context)) {
        outcome.cancelled = true;
    } else {
        RunEnvironment environment{{context.files, context.tick, context.cancel}, context.copySeconds};
        environment.sleepInhibitor = context.sleepInhibitor;
        const RunRequest request{drive.root, options.sizeMb, options.copySizeBytes, std::nullopt, options.mask};
        outcome = RunBenchmark(host, request, environment);
    }
    return finishRun(options, drive.root, outcome, ClassicPrinter(options, outcome, host, drive.root), context);
}

}  // namespace velmora
