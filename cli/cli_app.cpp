// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/cli_app.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "cli/cli_options.h"
#include "cli/drive_list_json.h"
#include "cli/history_cli.h"
#include "cli/kind_cli.h"
#include "cli/run_output.h"
#include "cli/run_support.h"
#include "engine/platform/error_text.h"
#include "engine/platform/printable_text.h"
#include "engine/run/leftovers.h"

namespace velmora {

namespace {

// In the text form a star marks the default drive and two spaces keep the others aligned; a
// default index outside the list simply leaves no star.
int listDrives(const CliOptions& options, CliContext& context)
{
    const DriveChoices choices = context.listDrives();
    if (options.json) {
        context.out << driveListJson(choices) << '\n';
    } else {
        for (size_t i = 0; i < choices.drives.size(); ++i) {
            context.out << (i == choices.defaultIndex ? "* " : "  ")
                        << listedPath(choices.drives[i].itemText()) << '\n';
        }
    }
    return finish(context, kExitOk);
}

// {"format", "drive", "removed": [...], "kept": [{"path", "reason"}],
// "failures": [...]}.
std::string removalJson(const std::string& root, const LeftoverCleanup& cleanup,
                        const std::vector<RunFailure>& failures)
{
    // Takes the removed directories from cleanup but the errors from failures, which the caller
    // has already filled with the unusable drive, the unreadable root and each failed removal.
    Json json;
    json["format"] = kJsonFormat;
    setPath(json, "drive", root);
    std::vector<Leftover> removed;
    // A removal that failed is left out here, since it is reported under "failures" instead.
    for (const LeftoverRemoval& removal : cleanup.removals)
        if (removal.error.ok()) removed.push_back(removal.leftover);
    json["removed"] = leftoversJson(removed);
    Json kept = Json::array();
    for (const KeptLookAlike& lookAlike : cleanup.kept) {
        Json item;
        setPath(item, "path", lookAlike.path);
        item["reason"] = lookAlike.reason;
        kept.push_back(std::move(item));
    }
    json["kept"] = std::move(kept);
    json["failures"] = failuresJson(failures);
    return jsonText(json);
}

// Removes what earlier runs left in the drive's root: one line on out for
// each directory removed, on err for each that could not be and for each
// look-alike kept, with its reason; with --json, one object on out instead.
int runLeftoverRemoval(const CliOptions& options, CliContext& context)
{
    // Works in two stages: first it gathers every problem into failures, then it prints them, so
    // err, the JSON and the exit status all draw on the same list. With an unusable drive cleanup
    // stays empty and the later loops over it do nothing.
    const DriveChoice drive = chooseDriveRoot(options, context);
    LeftoverCleanup cleanup;
    std::vector<RunFailure> failures;
    if (drive.usable) {
        cleanup = removeLeftovers(drive.root);
    } else {
        failures.push_back(drive.failure);
    }
    if (!cleanup.rootError.ok()) {
        const std::string reason = errorText(cleanup.rootError.code());
        // The path field keeps the root as it is, while the message, which is printed on err,
        // carries the escaped form.
        failures.push_back({"", drive.root, reason,
                            "cannot look for leftovers in " + withControlsEscaped(drive.root) +
                                ": " + reason});
    }
    // One directory that cannot be removed does not stop the report on the others. With --json a
    // success prints nothing here, because out must hold a single object.
    for (const LeftoverRemoval& removal : cleanup.removals) {
        if (removal.error.ok()) {
            if (!options.json) context.out << "removed " << leftoverText(removal.leftover) << '\n';
            continue;
        }
        const std::string message = "cannot remove " + leftoverText(removal.leftover) + ": " +
                                    errorText(removal.error.code());
        failures.push_back({"", removal.leftover.path, errorText(removal.error.code()), message});
    }
    for (const RunFailure& failure : failures)
        context.err << kProgramName << ": " << failure.message << '\n';
    // Kept look-alikes are told on err with --json too, and do not count as failures: a root with
    // only look-alikes still exits with kExitOk.
    for (const KeptLookAlike& kept : cleanup.kept)
        context.err << kProgramName << ": kept " << keptText(kept) << '\n';
    // Said only if the root was really searched and no removal was even tried; a failed search
    // must not read as an empty one. It can follow "kept" lines, as look-alikes are not leftovers.
    if (drive.usable && cleanup.rootError.ok() && cleanup.removals.empty())
        context.err << kProgramName << ": nothing left by earlier runs in "
                    << withControlsEscaped(drive.root) << '\n';
    if (options.json) context.out << removalJson(drive.root, cleanup, failures) << '\n';
    return finish(context, failures.empty() ? kExitOk : kExitFailed);
}

}  // namespace

// Parses first and touches no drive on a usage error. The checks below run in order and the first
// match wins, so help given along with another action only prints the usage.
int runCli(const std::vector<std::string>& args, CliContext& context)
{
    const ParsedOptions parsed = parseCliOptions(args);
    if (!parsed.options) {
        context.err << kProgramName << ": " << parsed.error << "\n\n" << usageText();
        return kExitUsage;
    }
    const CliOptions& options = *parsed.options;
    if (options.help) {
        context.out << usageText();
        return finish(context, kExitOk);
    }
    if (options.listDrives) return listDrives(options, context);
    if (options.removeLeftovers) return runLeftoverRemoval(options, context);
    if (options.history) return runHistoryList(options, context);
    // An id of 0 means that no run was asked for.
    if (options.showId != 0) return runShow(options, context);
    if (!options.compare.empty()) return runCompare(options, context);
    // With no other action chosen, the command line means a benchmark run.
    return runKindProfile(options, context);
}

}  // namespace velmora
