// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's run of any kind: on the chosen drive, the run its entry makes
// with the options' settings, its output and exit status.

#include "cli/cli_app.h"
#include "cli/cli_options.h"

namespace velmora {

int runKindProfile(const CliOptions& options, CliContext& context);

}  // namespace velmora
