// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/classic_cli.h"

#include <bit>

#include "cli/cli_host.h"
#include "cli/result_lines.h"
#include "cli/run_output.h"
#include "cli/run_support.h"
#include "engine/classic/classic_run.h"
#include "output/json/classic_json.h"
#include "output/report.h"

namespace velmora {

namespace {

// The classic run's text: its result lines and 13-line report.
class ClassicPrinter final : public RunPrinter {
public:
    // Keeps references to the options, outcome and host, so all three must outlive the printer;
    // only the drive root is held by value.
    ClassicPrinter(const CliOptions& options, const RunOutcome& outcome, CliHost& host,
                   std::string driveRoot)
        : m_options(options), m_outcome(outcome), m_host(host), m_driveRoot(std::move(driveRoot))
    {
    }

    void printText(CliContext& context) const override
    {
        // Result lines go to err and the report to out, so a redirected out holds the report
        // alone. The flush puts the lines ahead of the report where both streams share a terminal.
        for (const TestRecord& record : m_outcome.tests)
            context.err << testResultLine(record, m_host) << '\n';
        context.err.flush();
        context.out << withNewlines(buildReport(reportFiguresOf(m_host), m_driveRoot,
                                                m_options.sizeText, m_options.copySizeText));
    }

    size_t testsSelected() const override
    {
        // Counts the set bits within kMaskAll, so stray bits outside it add nothing: a mask with
        // two valid bits gives 2.
        return static_cast<size_t>(std::popcount(m_options.mask & kMaskAll));
    }
    size_t testsRecorded() const override { return m_outcome.tests.size(); }

private:
    const CliOptions& m_options;
    const RunOutcome& m_outcome;
    CliHost& m_host;
    std::string m_driveRoot;
};

}  // namespace

// When readyToRun refuses, the benchmark is skipped but the outcome still goes through the JSON
// and finishRun, so a refused run ends along the same path as a completed one.
int runClassicProfile(const CliOptions& options, CliContext& context)
{
    const DriveChoice drive = chooseDriveRoot(options, context);
    // A null stream stands for no progress lines.
    CliHost host(options.unitsOpsPerMin, context.progress ? &context.err : nullptr);
    RunOutcome outcome;
    if (readyToRun(drive, context, outcome)) {
        RunEnvironment environment{{context.files, context.tick, context.cancel},
                                   context.copySeconds};
        // Comes before the run because runBenchmark is given this same environment.
        shareRunSetting(options, context, environment);
        const RunRequest request{drive.root, options.sizeMb, options.copySizeBytes, std::nullopt,
                                 options.mask};
        outcome = runBenchmark(host, request, environment);
    }
    const ClassicJsonRequest jsonRequest{options.sizeMb,         options.sizeText,
                                         options.copySizeBytes,  options.copySizeText,
                                         options.unitsOpsPerMin, options.mask};
    // The JSON and the printer are built only now, after outcome has its final value. The printer
    // is a temporary that lasts until finishRun returns, as do the locals it refers to.
    return finishRun(options, drive.root, outcome, ClassicJson(jsonRequest, outcome, host),
                     ClassicPrinter(options, outcome, host, drive.root), context);
}

}  // namespace velmora
