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

Json samplesJson(const std::vector<SustainedSample>& samples, size_t sensors)
{
    Json list = Json::array();
    for (const SustainedSample& s : samples) {
        Json sample;
        sample["endMs"] = s.endMs;
        sample["bytes"] = s.bytesWritten;
        sample["mbPerSec"] = jsonReal(s.mbPerSec);
        sample["iops"] = jsonReal(s.iops);
        sample["p99LatencyUs"] = jsonReal(s.p99LatencyUs);
        Json celsius = Json::array();
        for (size_t i = 0; i < sensors; ++i) celsius.push_back(jsonReal(s.celsius[i]));
        sample["celsius"] = std::move(celsius);
        list.push_back(std::move(sample));
    }
    return list;
}

class SustainedPrinter final : public RunPrinter {
public:
    SustainedPrinter(const CliOptions& options, const SustainedRunOutcome& outcome)
        : m_options(options), m_outcome(outcome)
    {
    }

    const char* profile() const override { return "sustained"; }

    void writeRequest(Json& run) const override
    {
        run["targetBytes"] = m_outcome.targetBytes;
        run["maxSeconds"] = m_options.maxSeconds;
        run["intervalMs"] = m_options.intervalMs;
        run["readBack"] = m_options.readBack;
    }

    void writeFacts(Json& run) const override
    {
        run["engine"] = m_outcome.engine;
        run["seed"] = std::to_string(m_outcome.seed);
        Json sensors = Json::array();
        for (const DriveSensor& sensor : m_outcome.sensors) {
            Json item;
            item["label"] = sensor.label;
            item["warningCelsius"] = jsonReal(sensor.warningCelsius);
            item["criticalCelsius"] = jsonReal(sensor.criticalCelsius);
            sensors.push_back(std::move(item));
        }
        run["sensors"] = std::move(sensors);
    }

    void writeRecords(Json& run) const override
    {
        const WriteCacheFindings& f = m_outcome.findings;
        run["timeLimitReached"] = m_outcome.timeLimitReached;
        run["bytesWritten"] = m_outcome.samples.empty() ? 0 : m_outcome.samples.back().bytesWritten;
        run["cacheBytes"] = f.cacheEndInterval ? Json(f.cacheBytes) : Json();
        run["cacheEndInterval"] = f.cacheEndInterval ? Json(*f.cacheEndInterval) : Json();
        run["inCacheMbPerSec"] = jsonReal(f.inCacheMbPerSec);
        run["afterCacheMbPerSec"] = f.afterCacheMbPerSec ? jsonReal(*f.afterCacheMbPerSec) : Json();
        run["slowestPercentMbPerSec"] = jsonReal(f.slowestPercentMbPerSec);
        run["consistency"] = jsonReal(f.consistency);
        run["throttledIntervals"] = f.throttledIntervals;
        setCache(run, m_outcome.cacheBypassed, m_outcome.cache);
        setTraffic(run, m_outcome.traffic);
        run["samples"] = samplesJson(m_outcome.samples, m_outcome.sensors.size());
        run["readSamples"] = samplesJson(m_outcome.readSamples, m_outcome.sensors.size());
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
