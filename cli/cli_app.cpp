// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/cli_app.h"

#include <optional>

#include "cli/classic_cli.h"
#include "cli/cli_options.h"
#include "cli/depth_cli.h"
#include "cli/drive_list_json.h"
#include "cli/run_output.h"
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
                        << listedPath(choices.drives[i].ItemText()) << '\n';
        }
    }
    return Finish(context, kExitOk);
}

// {"format", "drive", "removed": [...], "kept": [{"path", "reason"}],
// "failures": [...]}.
std::string RemovalJson(const std::string& root, const LeftoverCleanup& cleanup,
                        const std::vector<RunFailure>& failures)
{
    JsonWriter json;
    json.BeginObject();
    json.Key("format").UnsignedNumber(kJsonFormat);
    json.PathMember("drive", root);
    std::vector<Leftover> removed;
    for (const LeftoverRemoval& removal : cleanup.removals)
        if (removal.error.ok()) removed.push_back(removal.leftover);
    writeLeftoversJson(json, "removed", removed);
    json.Key("kept").BeginArray();
    for (const KeptLookAlike& kept : cleanup.kept) {
        json.BeginObject();
        json.PathMember("path", kept.path);
        json.Key("reason").String(kept.reason);
        json.EndObject();
    }
    json.EndArray();
    writeFailuresJson(json, failures);
    json.EndObject();
    return json.Text();
}

// Removes what earlier runs left in the drive's root: one line on out for
// each directory removed, on err for each that could not be and for each
// look-alike kept, with its reason; with --json, one object on out instead.
int RemoveLeftovers(const CliOptions& options, CliContext& context)
{
    const DriveChoice drive = ChooseDriveRoot(options, context);
    LeftoverCleanup cleanup;
    std::vector<RunFailure> failures;
    if (drive.usable) {
        cleanup = removeLeftovers(drive.root);
    } else {
        failures.push_back(drive.failure);
    }
    for (const LeftoverRemoval& removal : cleanup.removals) {
        if (removal.error.ok()) {
            if (!options.json) context.out << "removed " << leftoverText(removal.leftover) << '\n';
            continue;
        }
        const std::string message =
            "cannot remove " + leftoverText(removal.leftover) + ": " + ErrorText(removal.error.code());
        failures.push_back({"", removal.leftover.path, ErrorText(removal.error.code()), message});
    }
    for (const RunFailure& failure : failures) context.err << kProgramName << ": " << failure.message << '\n';
    for (const KeptLookAlike& kept : cleanup.kept)
        context.err << kProgramName << ": kept " << keptText(kept) << '\n';
    if (drive.usable && cleanup.removals.empty())
        context.err << kProgramName << ": nothing left by earlier runs in " << withControlsEscaped(drive.root)
                    << '\n';
    if (options.json) context.out << RemovalJson(drive.root, cleanup, failures) << '\n';
    return Finish(context, failures.empty() ? kExitOk : kExitFailed);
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
