// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's classic profile: the eleven tests of the main window, their
// report or JSON.

#include "cli/cli_app.h"
#include "cli/cli_options.h"

namespace velmora {

// Runs the selected classic tests on the chosen drive; the exit status.
int runClassicProfile(const CliOptions& options, CliContext& context);

}  // namespace velmora
