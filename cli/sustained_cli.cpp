// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/sustained_cli.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/progress_host.h"
#include "cli/run_output.h"
#include "cli/run_support.h"
#include "cli/sustained_plot.h"
#include "engine/platform/printable_text.h"
#include "output/json/sustained_json.h"
#include "output/sustained_summary.h"

namespace velmora {

namespace {

// The sustained write's text: its summary.
class SustainedPrinter final : public RunPrinter {
public:
    explicit SustainedPrinter(const SustainedRunOutcome& outcome) : m_outcome(outcome) {}

    void printText(CliContext& context) const override
    {
        context.out << sustainedSummaryText(m_outcome);
    }

    size_t testsSelected() const override { return 1; }
    size_t testsRecorded() const override { return m_outcome.samples.empty() ? 0 : 1; }

private:
    const SustainedRunOutcome& m_outcome;
};

}  // namespace

int runSustainedProfile(const CliOptions& options, CliContext& context)
{
    const DriveChoice drive = chooseDriveRoot(options, context);
    SustainedSettings settings;
    settings.amountBytes = options.sustainedBytes;
    settings.percentFree = options.percentFree;
    settings.maxSeconds = options.maxSeconds;
    settings.intervalMs = options.intervalMs;
    settings.readBack = options.readBack;
    SustainedRunOutcome outcome;
    if (readyToRun(drive, context, outcome)) {
        ProgressHost<SustainedRunHost> host(context.progress ? &context.err : nullptr);
        SustainedRunEnvironment environment{{context.files, context.tick, context.cancel}};
        environment.engine = context.depthEngine;
        environment.sleepInhibitor = context.sleepInhibitor;
        outcome = runSustainedWrite(host, {drive.root}, settings, environment);
    }
    const SustainedJson json(settings, outcome);
    const int status =
        finishRun(options, drive.root, outcome, json, SustainedPrinter(outcome), context);
    if (options.plotPath.empty() || outcome.samples.empty()) return status;
    if (const std::optional<std::string> error = writeSustainedPlot(options.plotPath, outcome)) {
        context.err << "velmora-cli: cannot write the chart to "
                    << withControlsEscaped(options.plotPath) << ": " << *error << '\n';
        return status == 0 ? 1 : status;
    }
    return status;
}

}  // namespace velmora
