// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What the runner's two profiles (classic and queue-depth) share around a
// run: the drive chosen, the cancel status, the output's end, and what
// earlier runs left.

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/cli_options.h"
#include "engine/run/leftovers.h"
#include "engine/run/run_end.h"

namespace velmora {

inline constexpr const char* kProgramName = "velmora-cli";

// Flushes out; a failed write of the output turns the status into 1.
int finish(CliContext& context, int status);
bool cancelled(const CliContext& context);
// 128 + the signal's number (130 when none is known).
int cancelledStatus(const CliContext& context);
struct DriveChoice {
    std::string root;     // --drive as given, else the default drive's root path
    bool usable = false;  // an existing directory
    RunFailure failure;   // why not, when it is not usable
};

// The drive the run is to use: --drive's directory, else the default drive.
DriveChoice chooseDriveRoot(const CliOptions& options, CliContext& context);
// Whether a run may start on `drive`: one that cannot be used is a failure
// of `end`, a signal before the start leaves `end` cancelled.
bool readyToRun(const DriveChoice& drive, const CliContext& context, RunEnd& end);
// What earlier runs left in the drive's root, and how to remove it, on err.
void printLeftovers(const std::vector<Leftover>& leftovers, const std::string& driveRoot,
                    CliContext& context);

}  // namespace velmora
