// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/depth_cli.h"

#include <bit>

#include "cli/depth_cli_host.h"
#include "cli/depth_names.h"
#include "cli/depth_table.h"
#include "cli/latency_json.h"
#include "cli/run_output.h"
#include "cli/storage_json.h"
#include "cli/run_support.h"
#include "engine/depth/depth_run.h"

namespace velmora {

namespace {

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

Json testJson(const DepthTestRecord& record)
{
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
    Json runs = Json::array();
    for (const DepthFigures& figures : record.runs) {
        Json run;
        setFigures(run, figures);
        runs.push_back(std::move(run));
    }
    json["runs"] = std::move(runs);
    json["latencyHistogram"] = latencyHistogramJson(record.latency);
    setCache(json, record.cacheBypassed, record.cache);
    setTraffic(json, record.traffic);
    return json;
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

    void writeRequest(Json& run) const override
    {
        run["sizeMb"] = m_options.sizeMb;
        run["seconds"] = m_options.seconds;
        run["warmupSeconds"] = m_options.warmupSeconds;
        run["runsPerTest"] = m_options.runsPerTest;
        run["mixReadPercent"] = m_options.mixReadPercent ? Json(*m_options.mixReadPercent) : Json();
        Json selected = Json::array();
        for (const TestRow* test : singleTestsInRunOrder(depthTests())) {
            if (m_mask & test->maskBit) selected.push_back(std::string(test->token));
        }
        run["selected"] = std::move(selected);
    }

    void writeFacts(Json& run) const override
    {
        run["engine"] = m_outcome.engine;
        // A string: a 64-bit seed does not survive a reader's double.
        run["seed"] = std::to_string(m_outcome.seed);
        run["bufferMemory"] = m_outcome.bufferMemory;
        run["bufferBytes"] = m_outcome.bufferBytes;
    }

    void writeRecords(Json& run) const override
    {
        Json tests = Json::array();
        for (const DepthTestRecord& record : m_outcome.tests) tests.push_back(testJson(record));
        run["tests"] = std::move(tests);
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
