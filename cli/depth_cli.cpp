// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/depth_cli.h"

#include <bit>

#include "cli/depth_cli_host.h"
#include "cli/depth_names.h"
#include "cli/depth_table.h"
#include "cli/run_output.h"
#include "cli/run_support.h"
#include "engine/depth/depth_run.h"
#include "output/json/depth_json.h"

namespace velmora {

namespace {

// The queue-depth run's text: its result lines and table.
class DepthPrinter final : public RunPrinter {
public:
    // Keeps references to the options and the outcome, so both must outlive the printer. In
    // runDepthProfile they are the caller's options and a local.
    DepthPrinter(const CliOptions& options, uint32_t mask, const DepthRunOutcome& outcome)
        : m_options(options), m_mask(mask), m_outcome(outcome)
    {
    }

    void printText(CliContext& context) const override
    {
        for (const DepthTestRecord& record : m_outcome.tests)
            context.err << depthResultLine(record) << '\n';
        // Flushed before the table is written, so the result lines come first where both streams
        // end at the same terminal.
        context.err.flush();
        context.out << depthTableText(m_outcome, m_options.mixReadPercent.has_value());
    }

    // One bit of the mask stands for one test: a mask of binary 1011 gives 3.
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
    // The mixed tests' bits are added only if a read share was given. The run, the JSON and the
    // printer all use this one mask, so they agree on which tests were selected.
    const uint32_t mask =
        options.depthMask | (options.mixReadPercent ? depthMixMaskOf(options.depthMask) : 0);
    DepthRunOutcome outcome;
    // If this returns false, no test is run, but `outcome`, which was passed in, still goes
    // through finishRun below.
    if (readyToRun(drive, context, outcome)) {
        // A null stream turns the progress lines off.
        DepthCliHost host(context.progress ? &context.err : nullptr);
        DepthRunEnvironment environment{{context.files, context.tick, context.cancel}};
        environment.warmupSeconds = options.warmupSeconds;
        // 0 stands for no mixed tests here, while the JSON request below keeps the optional
        // itself.
        environment.mixReadPercent = options.mixReadPercent.value_or(0);
        environment.runsPerTest = options.runsPerTest;
        environment.engine = context.depthEngine;
        shareRunSetting(options, context, environment);
        const RunRequest request{drive.root, options.sizeMb, std::nullopt, options.seconds, mask};
        outcome = runDepthBenchmark(host, request, environment);
    }
    const DepthJsonRequest jsonRequest{options.sizeMb,         options.seconds,
                                       options.warmupSeconds,  options.runsPerTest,
                                       options.mixReadPercent, mask};
    return finishRun(options, drive.root, outcome, DepthJson(jsonRequest, outcome),
                     DepthPrinter(options, mask, outcome), context);
}

}  // namespace velmora
