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

void WriteFigures(JsonWriter& json, const DepthFigures& f)
{
    json.Key("transfers").UnsignedNumber(f.transfers);
    json.Key("bytes").UnsignedNumber(f.bytes);
    json.Key("readTransfers").UnsignedNumber(f.readTransfers);
    json.Key("elapsedMs").Number(f.elapsedMs);
    json.Key("mbPerSec").Real(f.mbPerSec);
    json.Key("iops").Real(f.iops);
    json.Key("meanLatencyUs").Real(f.meanLatencyUs);
    json.Key("p50LatencyUs").Real(f.p50LatencyUs);
    json.Key("p99LatencyUs").Real(f.p99LatencyUs);
    json.Key("p999LatencyUs").Real(f.p999LatencyUs);
    json.Key("maxLatencyUs").Real(f.maxLatencyUs);
}

void WriteTest(JsonWriter& json, const DepthTestRecord& record)
{
    const TestRow* row = rowOf(depthTests(), record.score);
    const DepthSpec spec = row ? row->depth : DepthSpec{};
    json.BeginObject();
    json.Key("test").String(row ? row->token : std::string_view());
    json.Key("name").String(record.name);
    json.Key("depthTest").String(spec.testToken);
    json.Key("direction").String(row ? depthDirectionText(spec.direction) : "");
    json.Key("blockBytes").UnsignedNumber(spec.blockBytes);
    json.Key("pattern").String(spec.pattern == DepthPattern::Random ? "random" : "sequential");
    json.Key("queueDepth").UnsignedNumber(spec.queueDepth);
    json.Key("threads").UnsignedNumber(spec.threads);
    WriteFigures(json, record.figures);
    writeCacheJson(json, record.cacheBypassed, record.cache);
    json.EndObject();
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
        json.Key("sizeMb").UnsignedNumber(m_options.sizeMb);
        json.Key("seconds").UnsignedNumber(m_options.seconds);
        json.Key("warmupSeconds").UnsignedNumber(m_options.warmupSeconds);
        json.Key("mixReadPercent");
        if (m_options.mixReadPercent) {
            json.UnsignedNumber(*m_options.mixReadPercent);
        } else {
            json.Null();
        }
        json.Key("selected").BeginArray();
        for (const TestRow* test : singleTestsInRunOrder(depthTests())) {
            if (m_mask & test->maskBit) json.String(test->token);
        }
        json.EndArray();
    }

    void writeFacts(JsonWriter& json) const override
    {
        json.Key("engine").String(m_outcome.engine);
        json.Key("seed").String(std::to_string(m_outcome.seed));
        json.Key("bufferMemory").String(m_outcome.bufferMemory);
        json.Key("bufferBytes").UnsignedNumber(m_outcome.bufferBytes);
    }

    void writeRecords(JsonWriter& json) const override
    {
        json.Key("tests").BeginArray();
        for (const DepthTestRecord& record : m_outcome.tests) WriteTest(json, record);
        json.EndArray();
    }

    void printText(CliContext& context) const override
    {
        for (const DepthTestRecord& record : m_outcome.tests) context.err << DepthResultLine(record) << '\n';
        context.err.flush();
        context.out << DepthTableText(m_outcome, m_options.mixReadPercent.has_value());
    }

    size_t testsSelected() const override { return static_cast<size_t>(std::popcount(m_mask)); }
    size_t testsRecorded() const override { return m_outcome.tests.size(); }

private:
    const CliOptions& m_options;
    const uint32_t m_mask;
    const DepthRunOutcome& m_outcome;
};

}  // namespace

int RunDepthProfile(const CliOptions& options, CliContext& context)
{
    const DriveChoice drive = ChooseDriveRoot(options, context);
    const uint32_t mask =
        options.depthMask | (options.mixReadPercent ? DepthMixMaskOf(options.depthMask) : 0);
    DepthRunOutcome outcome;
    if (!drive.usable) {
        outcome.failures.push_back(drive.failure);
    } else if (Cancelled(context)) {
        outcome.cancelled = true;
    } else {
        DepthCliHost host(context.progress ? &context.err : nullptr);
        DepthRunEnvironment environment{{context.files, context.tick, context.cancel}};
        environment.warmupSeconds = options.warmupSeconds;
        environment.mixReadPercent = options.mixReadPercent.value_or(0);
        environment.engine = context.depthEngine;
        environment.sleepInhibitor = context.sleepInhibitor;
        const RunRequest request{drive.root, options.sizeMb, std::nullopt, options.seconds, mask};
        outcome = RunDepthBenchmark(host, request, environment);
    }
    return finishRun(options, drive.root, outcome, DepthPrinter(options, mask, outcome), context);
}

}  // namespace velmora
