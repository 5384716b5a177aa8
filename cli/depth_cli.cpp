// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/depth_cli.h"

#include <bit>

#include "cli/depth_cli_host.h"
#include "cli/depth_json.h"
#include "cli/depth_names.h"
#include "cli/depth_table.h"
#include "cli/run_support.h"
#include "engine/depth_run.h"
#include "engine/drives.h"

namespace velmora {

namespace {

// Whether every selected test ran without error; tells why not on err.
bool EveryTestRan(const DepthRunOutcome& outcome, uint32_t mask, CliContext& context)
{
    if (!outcome.tested) {
        if (outcome.failures.empty()) context.err << kProgramName << ": the run could not start\n";
        return false;
    }
    const auto selected = static_cast<size_t>(std::popcount(mask));
    if (outcome.tests.size() < selected) {
        context.err << kProgramName << ": " << outcome.tests.size() << " of " << selected
                    << " selected tests ran\n";
        return false;
    }
    return !outcome.HasErrors();
}

}  // namespace

int RunDepthProfile(const CliOptions& options, CliContext& context)
{
    const std::optional<std::string> driveItem = ChooseDriveItem(options, context);
    if (!driveItem) return kExitFailed;
    if (Cancelled(context)) return CancelledStatus(context);

    const uint32_t mask =
        options.depthMask | (options.mixReadPercent ? DepthMixMaskOf(options.depthMask) : 0);
    DepthCliHost host(*driveItem, options.sizeMb, options.seconds,
                      context.progress ? &context.err : nullptr);
    DepthRunEnvironment environment{context.files, context.tick, context.cancel};
    environment.warmupSeconds = options.warmupSeconds;
    environment.mixReadPercent = options.mixReadPercent.value_or(0);
    environment.engine = context.depthEngine;
    environment.sleepInhibitor = context.sleepInhibitor;
    const DepthRunOutcome outcome = RunDepthBenchmark(host, mask, environment);

    for (const RunFailure& failure : outcome.failures) {
        if (!failure.cacheNotBypassed) context.err << kProgramName << ": " << failure.message << '\n';
    }
    if (outcome.cancelled || Cancelled(context)) {
        context.err << kProgramName << ": interrupted\n";
        return CancelledStatus(context);
    }
    const bool complete = EveryTestRan(outcome, mask, context);
    if (options.json) {
        context.out << DepthRunJson(options, mask, DriveRootOfItem(*driveItem), outcome) << '\n';
    } else if (outcome.tested) {
        for (const DepthTestRecord& record : outcome.tests) context.err << DepthResultLine(record) << '\n';
        context.err.flush();
        context.out << DepthTableText(outcome, options.mixReadPercent.has_value());
    }
    PrintLeftovers(outcome.leftovers, outcome.driveRoot, context);
    return Finish(context, complete ? kExitOk : kExitFailed);
}

}  // namespace velmora
