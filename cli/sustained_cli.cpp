// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/sustained_cli.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/progress_lines.h"
#include "cli/run_output.h"
#include "cli/run_support.h"
#include "cli/storage_json.h"
#include "cli/sustained_plot.h"
#include "output/sustained_summary.h"
#include "engine/platform/printable_text.h"

namespace velmora {

namespace {

class SustainedCliHost final : public SustainedRunHost {
public:
    explicit SustainedCliHost(std::ostream* progress) : m_progress(progress) {}
    void enableControls(bool) override {}
    void testStarting(const std::string& name, int number, int count) override
    {
        printProgress(m_progress, name, number, count);
    }

private:
    std::ostream* m_progress;
};

void writeSamples(JsonWriter& json, const char* key, const std::vector<SustainedSample>& samples, size_t sensors)
{
    json.key(key).beginArray();
    for (const SustainedSample& s : samples) {
        json.beginObject();
        json.key("endMs").number(s.endMs);
        json.key("bytes").unsignedNumber(s.bytesWritten);
        json.key("mbPerSec").real(s.mbPerSec);
        json.key("iops").real(s.iops);
        json.key("p99LatencyUs").real(s.p99LatencyUs);
        json.key("celsius").beginArray();
        for (size_t i = 0; i < sensors; ++i) json.real(s.celsius[i]);
        json.endArray();
        json.endObject();
    }
    json.endArray();
}

class SustainedPrinter final : public RunPrinter {
public:
    SustainedPrinter(const CliOptions& options, const SustainedRunOutcome& outcome)
        : m_options(options), m_outcome(outcome)
    {
    }

    const char* profile() const override { return "sustained"; }

    void writeRequest(JsonWriter& json) const override
    {
        json.key("targetBytes").unsignedNumber(m_outcome.targetBytes);
        json.key("maxSeconds").unsignedNumber(m_options.maxSeconds);
        json.key("intervalMs").unsignedNumber(m_options.intervalMs);
        json.key("readBack").boolean(m_options.readBack);
    }

    void writeFacts(JsonWriter& json) const override
    {
        json.key("engine").string(m_outcome.engine);
        json.key("seed").string(std::to_string(m_outcome.seed));
        json.key("sensors").beginArray();
        for (const DriveSensor& sensor : m_outcome.sensors) {
            json.beginObject();
            json.key("label").string(sensor.label);
            json.key("warningCelsius").real(sensor.warningCelsius);
            json.key("criticalCelsius").real(sensor.criticalCelsius);
            json.endObject();
        }
        json.endArray();
    }

    void writeRecords(JsonWriter& json) const override
    {
        const WriteCacheFindings& f = m_outcome.findings;
        json.key("timeLimitReached").boolean(m_outcome.timeLimitReached);
        json.key("bytesWritten").unsignedNumber(m_outcome.samples.empty() ? 0 : m_outcome.samples.back().bytesWritten);
        json.key("cacheBytes");
        if (f.cacheEndInterval) json.unsignedNumber(f.cacheBytes); else json.null();
        json.key("cacheEndInterval");
        if (f.cacheEndInterval) json.unsignedNumber(*f.cacheEndInterval); else json.null();
        json.key("inCacheMbPerSec").real(f.inCacheMbPerSec);
        json.key("afterCacheMbPerSec");
        if (f.afterCacheMbPerSec) json.real(*f.afterCacheMbPerSec); else json.null();
        json.key("slowestPercentMbPerSec").real(f.slowestPercentMbPerSec);
        json.key("consistency").real(f.consistency);
        json.key("throttledIntervals").beginArray();
        for (const size_t i : f.throttledIntervals) json.unsignedNumber(i);
        json.endArray();
        writeCacheJson(json, m_outcome.cacheBypassed, m_outcome.cache);
        writeTrafficJson(json, m_outcome.traffic);
        writeSamples(json, "samples", m_outcome.samples, m_outcome.sensors.size());
        writeSamples(json, "readSamples", m_outcome.readSamples, m_outcome.sensors.size());
    }

    void printText(CliContext& context) const override { context.out << sustainedSummaryText(m_outcome); }

    size_t testsSelected() const override { return 1; }
    size_t testsRecorded() const override { return m_outcome.samples.empty() ? 0 : 1; }

private:
    const CliOptions& m_options;
    const SustainedRunOutcome& m_outcome;
};

}  // namespace

int runSustainedProfile(const CliOptions& options, CliContext& context)
{
    const DriveChoice drive = chooseDriveRoot(options, context);
    SustainedRunOutcome outcome;
    if (readyToRun(drive, context, outcome)) {
        SustainedCliHost host(context.progress ? &context.err : nullptr);
        SustainedRunEnvironment environment{{context.files, context.tick, context.cancel}};
        environment.amountBytes = options.sustainedBytes;
        environment.percentFree = options.percentFree;
        environment.maxSeconds = options.maxSeconds;
        environment.intervalMs = options.intervalMs;
        environment.readBack = options.readBack;
        environment.engine = context.depthEngine;
        environment.sleepInhibitor = context.sleepInhibitor;
        RunRequest request;
        request.driveRoot = drive.root;
        outcome = runSustainedWrite(host, request, environment);
    }
    const int status = finishRun(options, drive.root, outcome, SustainedPrinter(options, outcome), context);
    if (options.plotPath.empty() || outcome.samples.empty()) return status;
    if (const std::optional<std::string> error = writeSustainedPlot(options.plotPath, outcome)) {
        context.err << "velmora-cli: cannot write the chart to " << withControlsEscaped(options.plotPath) << ": "
                    << *error << '\n';
        return status == 0 ? 1 : status;
    }
    return status;
}

}  // namespace velmora
