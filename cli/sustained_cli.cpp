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
#include "cli/sustained_plot.h"
#include "engine/platform/printable_text.h"
#include "output/json/sustained_json.h"
#include "output/sustained_summary.h"

namespace velmora {

namespace {

// Passes the start of a test on to the progress line and ignores requests to enable controls. A
// null stream keeps it quiet.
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

// The sustained write's text: its summary.
class SustainedPrinter final : public RunPrinter {
public:
    // Holds a reference, so the outcome must outlive the printer and be filled in before it is
    // asked anything.
    explicit SustainedPrinter(const SustainedRunOutcome& outcome) : m_outcome(outcome) {}

    void printText(CliContext& context) const override
    {
        context.out << sustainedSummaryText(m_outcome);
    }

    size_t testsSelected() const override { return 1; }
    // The whole profile counts as one test, and it counts as recorded once a single sample exists;
    // a run without samples is therefore reported as 0 of 1.
    size_t testsRecorded() const override { return m_outcome.samples.empty() ? 0 : 1; }

private:
    const SustainedRunOutcome& m_outcome;
};

}  // namespace

int runSustainedProfile(const CliOptions& options, CliContext& context)
{
    const DriveChoice drive = chooseDriveRoot(options, context);
    // Stays as constructed, apart from the failure or cancel mark readyToRun adds, when the run
    // may not start. It goes through finishRun all the same, so that case gets its messages, JSON
    // and exit status like any other.
    SustainedRunOutcome outcome;
    if (readyToRun(drive, context, outcome)) {
        // Progress shares err with the messages, which leaves out free for the summary or the
        // JSON.
        SustainedCliHost host(context.progress ? &context.err : nullptr);
        SustainedRunEnvironment environment{{context.files, context.tick, context.cancel}};
        environment.amountBytes = options.sustainedBytes;
        environment.percentFree = options.percentFree;
        environment.maxSeconds = options.maxSeconds;
        environment.intervalMs = options.intervalMs;
        environment.readBack = options.readBack;
        environment.engine = context.depthEngine;
        shareRunSetting(options, context, environment);
        RunRequest request;
        request.driveRoot = drive.root;
        // This replaces the whole outcome, so the JSON and the printer are made only afterwards.
        outcome = runSustainedWrite(host, request, environment);
    }
    const SustainedJson json({options.maxSeconds, options.intervalMs, options.readBack}, outcome);
    const int status =
        finishRun(options, drive.root, outcome, json, SustainedPrinter(outcome), context);
    // The chart depends on samples, not on success: a run stopped halfway still gets one from what
    // it measured.
    if (options.plotPath.empty() || outcome.samples.empty()) return status;
    if (const std::optional<std::string> error = writeSustainedPlot(options.plotPath, outcome)) {
        context.err << "velmora-cli: cannot write the chart to "
                    << withControlsEscaped(options.plotPath) << ": " << *error << '\n';
        // A failed chart turns only a 0 into 1. A status that already tells of something else is
        // kept, so an interrupted run's 130 stays 130.
        return status == 0 ? 1 : status;
    }
    return status;
}

}  // namespace velmora
