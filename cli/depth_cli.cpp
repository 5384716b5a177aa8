// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/depth_cli.h"

#include <bit>

#include "cli/depth_cli_host.h"
#include "cli/depth_names.h"
#include "cli/depth_table.h"
#include "cli/run_output.h"
#include "cli/storage_json.h"
#include "cli/run_support.h"
#include "engine/depth/depth_run.h"

namespace velmora {

namespace {

void writeFigures(JsonWriter& json, const DepthFigures& f)
{
    json.key("transfers").unsignedNumber(f.transfers);
    json.key("bytes").unsignedNumber(f.bytes);
    json.key("readTransfers").unsignedNumber(f.readTransfers);
    json.key("elapsedMs").number(f.elapsedMs);
    json.key("mbPerSec").real(f.mbPerSec);
    json.key("iops").real(f.iops);
    json.key("meanLatencyUs").real(f.meanLatencyUs);
    json.key("p50LatencyUs").real(f.p50LatencyUs);
    json.key("p99LatencyUs").real(f.p99LatencyUs);
    json.key("p999LatencyUs").real(f.p999LatencyUs);
    json.key("maxLatencyUs").real(f.maxLatencyUs);
}

void writeTest(JsonWriter& json, const DepthTestRecord& record)
{
    const TestRow* row = rowOf(depthTests(), record.score);
    const DepthSpec spec = row ? row->depth : DepthSpec{};
    json.beginObject();
    json.key("test").string(row ? row->token : std::string_view());
    json.key("name").string(record.name);
    json.key("depthTest").string(spec.testToken);
    json.key("direction").string(row ? depthDirectionText(spec.direction) : "");
    json.key("blockBytes").unsignedNumber(spec.blockBytes);
    json.key("pattern").string(spec.pattern == DepthPattern::Random ? "random" : "sequential");
    json.key("queueDepth").unsignedNumber(spec.queueDepth);
    json.key("threads").unsignedNumber(spec.threads);
    writeFigures(json, record.figures);
    json.key("runs").beginArray();
    for (const DepthFigures& run : record.runs) {
        json.beginObject();
        writeFigures(json, run);
        json.endObject();
    }
    json.endArray();
    writeCacheJson(json, record.cacheBypassed, record.cache);
    writeTrafficJson(json, record.traffic);
    json.endObject();
}

// The queue-depth run's part of the runner's output: its request, engine,
// seed and buffers and its tests in the JSON, its result lines and table as text.
class DepthPrinter final : public RunPrinter {
public:
    DepthPrinter(const CliOptions& options, uint32_t mask, const DepthRunOutcome& outcome)
        : m_options(options), m_mask(mask), m_outcome(outcome)
    {
    }

    const char* profile() const override { return "depth"; }

    void writeRequest(JsonWriter& json) const override
    {
        json.key("sizeMb").unsignedNumber(m_options.sizeMb);
        json.key("seconds").unsignedNumber(m_options.seconds);
        json.key("warmupSeconds").unsignedNumber(m_options.warmupSeconds);
        json.key("runsPerTest").unsignedNumber(m_options.runsPerTest);
        json.key("mixReadPercent");
        if (m_options.mixReadPercent) {
            json.unsignedNumber(*m_options.mixReadPercent);
        } else {
            json.null();
        }
        json.key("selected").beginArray();
        for (const TestRow* test : singleTestsInRunOrder(depthTests())) {
            if (m_mask & test->maskBit) json.string(test->token);
        }
        json.endArray();
    }

    void writeFacts(JsonWriter& json) const override
    {
        json.key("engine").string(m_outcome.engine);
        json.key("seed").string(std::to_string(m_outcome.seed));
        json.key("bufferMemory").string(m_outcome.bufferMemory);
        json.key("bufferBytes").unsignedNumber(m_outcome.bufferBytes);
    }

    void writeRecords(JsonWriter& json) const override
    {
        json.key("tests").beginArray();
        for (const DepthTestRecord& record : m_outcome.tests) writeTest(json, record);
        json.endArray();
    }

    void printText(CliContext& context) const override
    {
        for (const DepthTestRecord& record : m_outcome.tests) context.err << depthResultLine(record) << '\n';
        context.err.flush();
        context.out << depthTableText(m_outcome, m_options.mixReadPercent.has_value());
    }

    size_t testsSelected() const override { return static_cast<size_t>(std::popcount(m_mask)); }
    size_t testsRecorded() const override { return m_outcome.tests.size(); }

private:
    const CliOptions& m_options;
    const uint32_t m_mask;
    const DepthRunOutcome& m_outcome;
};

}  // namespace

int runDepthProfile(const CliOptions& options, CliContext& context)
{
    const DriveChoice drive = chooseDriveRoot(options, context);
    const uint32_t mask =
        options.depthMask | (options.mixReadPercent ? depthMixMaskOf(options.depthMask) : 0);
    DepthRunOutcome outcome;
    if (readyToRun(drive, context, outcome)) {
        DepthCliHost host(context.progress ? &context.err : nullptr);
        DepthRunEnvironment environment{{context.files, context.tick, context.cancel}};
        environment.warmupSeconds = options.warmupSeconds;
        environment.mixReadPercent = options.mixReadPercent.value_or(0);
        environment.runsPerTest = options.runsPerTest;
        environment.engine = context.depthEngine;
        environment.sleepInhibitor = context.sleepInhibitor;
        const RunRequest request{drive.root, options.sizeMb, std::nullopt, options.seconds, mask};
        outcome = runDepthBenchmark(host, request, environment);
    }
    return finishRun(options, drive.root, outcome, DepthPrinter(options, mask, outcome), context);
}

}  // namespace velmora
