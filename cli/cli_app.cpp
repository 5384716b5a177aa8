// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/cli_app.h"

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <optional>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/depth_cli.h"
#include "cli/result_lines.h"
#include "cli/run_json.h"
#include "cli/run_support.h"
#include "engine/drives.h"
#include "engine/leftovers.h"
#include "engine/printable_text.h"
#include "engine/run.h"
#include "output/report.h"

namespace velmora {

namespace {

// The report with Linux line ends.
std::string WithNewlines(const std::string& crlfText)
{
    std::string text;
    text.reserve(crlfText.size());
    for (size_t i = 0; i < crlfText.size(); ++i) {
        if (crlfText[i] == '\r' && i + 1 < crlfText.size() && crlfText[i + 1] == '\n') continue;
        text += crlfText[i];
    }
    return text;
}

int ListDrives(const CliOptions& options, CliContext& context)
{
    const DriveChoices drives = context.listDrives();
    if (options.json) {
        context.out << DriveListJson(drives) << '\n';
    } else {
        for (size_t i = 0; i < drives.items.size(); ++i) {
            context.out << (i == drives.defaultIndex ? "* " : "  ")
                        << withControlsEscaped(drives.items[i]) << '\n';
        }
    }
    return Finish(context, kExitOk);
}

void PrintErrors(const RunOutcome& outcome, CliContext& context)
{
    for (const RunFailure& failure : outcome.failures) {
        if (!failure.cacheNotBypassed) context.err << kProgramName << ": " << failure.message << '\n';
    }
}

// Whether every selected test ran; tells why not on err.
bool EveryTestRan(const RunOutcome& outcome, uint32_t mask, CliContext& context)
{
    if (!outcome.tested) {
        if (outcome.failures.empty()) context.err << kProgramName << ": the run could not start\n";
        return false;
    }
    const size_t selected = static_cast<size_t>(std::popcount(mask & kMaskAll));
    if (outcome.tests.size() < selected) {
        context.err << kProgramName << ": " << outcome.tests.size() << " of " << selected
                    << " selected tests ran\n";
        return false;
    }
    return !outcome.HasErrors();
}

void PrintTextResults(const CliOptions& options, const std::string& driveItem,
                      const RunOutcome& outcome, CliHost& host, CliContext& context)
{
    for (const TestRecord& record : outcome.tests) context.err << TestResultLine(record, host) << '\n';
    context.err.flush();
    context.out << WithNewlines(BuildReport(reportFiguresOf(host), driveItem, options.sizeText,
                                            options.copySizeText));
}

int RunTests(const CliOptions& options, CliContext& context)
{
    const std::optional<std::string> driveItem = ChooseDriveItem(options, context);
    if (!driveItem) return kExitFailed;
    if (Cancelled(context)) return CancelledStatus(context);

    CliHost host(HostRequest{*driveItem, options.sizeMb, options.copySizeBytes,
                             options.unitsOpsPerMin},
                 context.progress ? &context.err : nullptr);
    RunEnvironment environment{context.files, context.tick, context.cancel, context.copySeconds};
    environment.sleepInhibitor = context.sleepInhibitor;
    const RunOutcome outcome = RunBenchmark(host, options.mask, environment);

    PrintErrors(outcome, context);
    if (outcome.cancelled || Cancelled(context)) {
        context.err << kProgramName << ": interrupted\n";
        return CancelledStatus(context);
    }
    const bool complete = EveryTestRan(outcome, options.mask, context);
    if (options.json) {
        context.out << RunJson(options, DriveRootOfItem(*driveItem), outcome, host) << '\n';
    } else if (outcome.tested) {
        PrintTextResults(options, *driveItem, outcome, host, context);
    }
    PrintLeftovers(outcome.leftovers, outcome.driveRoot, context);
    return Finish(context, complete ? kExitOk : kExitFailed);
}

// Removes what earlier runs left in the drive's root: one line on out for
// each directory removed, on err for each that could not be and for each
// look-alike kept, with its reason.
int RemoveLeftovers(const CliOptions& options, CliContext& context)
{
    const std::optional<std::string> driveItem = ChooseDriveItem(options, context);
    if (!driveItem) return kExitFailed;
    const std::string root = DriveRootOfItem(*driveItem);
    const LeftoverCleanup cleanup = removeLeftovers(root);
    bool failed = false;
    for (const LeftoverRemoval& removal : cleanup.removals) {
        if (removal.error.ok()) {
            context.out << "removed " << leftoverText(removal.leftover) << '\n';
            continue;
        }
        failed = true;
        context.err << kProgramName << ": cannot remove " << leftoverText(removal.leftover) << ": "
                    << ErrorText(removal.error.code()) << '\n';
    }
    for (const KeptLookAlike& kept : cleanup.kept)
        context.err << kProgramName << ": kept " << keptText(kept) << '\n';
    if (cleanup.removals.empty())
        context.err << kProgramName << ": nothing left by earlier runs in " << withControlsEscaped(root)
                    << '\n';
    return Finish(context, failed ? kExitFailed : kExitOk);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, CliContext& context)
{
    const ParsedOptions parsed = ParseCliOptions(args);
    if (!parsed.options) {
        context.err << kProgramName << ": " << parsed.error << "\n\n" << UsageText();
        return kExitUsage;
    }
    const CliOptions& options = *parsed.options;
    if (options.help) {
        context.out << UsageText();
        return Finish(context, kExitOk);
    }
    if (options.listDrives) return ListDrives(options, context);
    if (options.removeLeftovers) return RemoveLeftovers(options, context);
    if (options.depthProfile) return RunDepthProfile(options, context);
    return RunTests(options, context);
}

}  // namespace velmora
