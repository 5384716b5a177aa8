// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/cli_app.h"

#include <optional>

#include "cli/classic_cli.h"
#include "cli/cli_options.h"
#include "cli/depth_cli.h"
#include "cli/drive_list_json.h"
#include "cli/run_support.h"
#include "engine/platform/error_text.h"
#include "engine/platform/printable_text.h"
#include "engine/run/leftovers.h"

namespace velmora {

namespace {

int ListDrives(const CliOptions& options, CliContext& context)
{
    const DriveChoices choices = context.listDrives();
    if (options.json) {
        context.out << DriveListJson(choices) << '\n';
    } else {
        for (size_t i = 0; i < choices.drives.size(); ++i) {
            context.out << (i == choices.defaultIndex ? "* " : "  ")
                        << withControlsEscaped(choices.drives[i].ItemText()) << '\n';
        }
    }
    return Finish(context, kExitOk);
}

// Removes what earlier runs left in the drive's root: one line on out for
// each directory removed, on err for each that could not be and for each
// look-alike kept, with its reason.
int RemoveLeftovers(const CliOptions& options, CliContext& context)
{
    const std::optional<std::string> root = ChooseDriveRoot(options, context);
    if (!root) return kExitFailed;
    const LeftoverCleanup cleanup = removeLeftovers(*root);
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
        context.err << kProgramName << ": nothing left by earlier runs in " << withControlsEscaped(*root)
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
    return RunClassicProfile(options, context);
}

}  // namespace velmora
