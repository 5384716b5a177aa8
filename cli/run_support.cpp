// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/run_support.h"

#include <sys/stat.h>

#include <cerrno>

#include "engine/platform/error_text.h"
#include "engine/platform/printable_text.h"
#include "engine/storage/drives.h"

namespace velmora {

// The flush has to come before the check, because a full disk or closed pipe may show only once
// buffered text is written. Stream errors stick, so an earlier failed write is caught here as
// well.
int finish(CliContext& context, int status)
{
    context.out.flush();
    if (!context.out) {
        context.err << kProgramName << ": cannot write the output\n";
        return kExitFailed;
    }
    return status;
}

bool cancelled(const CliContext& context)
{
    // Without a cancel flag a run counts as never cancelled. Relaxed order is enough, as just the
    // flag itself is read.
    return context.cancel && context.cancel->load(std::memory_order_relaxed);
}

int cancelledStatus(const CliContext& context)
{
    // A missing callback and one that returns 0 are treated alike: both give 128 + 2 = 130, the
    // status of an interrupt from the keyboard.
    const int status = context.cancelExitStatus ? context.cancelExitStatus() : 0;
    return status ? status : 128 + 2;
}

DriveChoice chooseDriveRoot(const CliOptions& options, CliContext& context)
{
    // An empty --drive is still a given one: stat fails on it and the choice is unusable, rather
    // than falling back to the default drive.
    if (options.drive) {
        struct stat info {};
        int error = 0;
        // stat follows symbolic links, so a link to a directory is accepted. errno is copied at
        // once, before another call can change it.
        if (stat(options.drive->c_str(), &info) != 0) {
            error = errno;
        } else if (!S_ISDIR(info.st_mode)) {
            error = ENOTDIR;
        }
        if (error) {
            return {*options.drive,
                    false,
                    {"", *options.drive, errorText(error),
                     withControlsEscaped("cannot use " + *options.drive +
                                         " as the drive: " + errorText(error))}};
        }
        return {*options.drive, true, {}};
    }
    const DriveChoices choices = context.listDrives();
    if (choices.drives.empty())
        return {"",
                false,
                {"", "", "no drive found", "no drive found; name a directory with --drive DIR"}};
    // A default index beyond the list falls back to the first drive, which exists because the
    // empty list has returned already.
    return {choices.drives[choices.defaultIndex < choices.drives.size() ? choices.defaultIndex : 0]
                .rootPath,
            true,
            {}};
}

void printLeftovers(const std::vector<Leftover>& leftovers, const std::string& driveRoot,
                    CliContext& context)
{
    // The flags gather what kinds were seen, so each hint is printed at most once, after the whole
    // list; with both kinds present both hints appear, and with no leftovers nothing does.
    bool waiting = false;
    bool removable = false;
    for (const Leftover& leftover : leftovers) {
        context.err << kProgramName << ": left by an earlier run: " << leftoverText(leftover)
                    << '\n';
        (leftover.waitingToBeVerified ? waiting : removable) = true;
    }
    // A kept capacity check is not removed with the others: reading it back removes it.
    if (removable)
        context.err << kProgramName << ": to remove: velmora-cli --remove-leftovers --drive "
                    << shellWord(driveRoot) << '\n';
    if (waiting)
        context.err << kProgramName << ": to verify: velmora-cli --verify-kept --drive "
                    << shellWord(driveRoot) << '\n';
}

// An unusable drive is looked at first, so it is recorded as a failure even when a signal has also
// arrived. When the answer is true, `end` is left untouched.
bool readyToRun(const DriveChoice& drive, const CliContext& context, RunEnd& end)
{
    if (!drive.usable) {
        end.failures.push_back(drive.failure);
        return false;
    }
    if (cancelled(context)) {
        end.cancelled = true;
        return false;
    }
    return true;
}

}  // namespace velmora
