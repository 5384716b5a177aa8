// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's sustained write: the run, its summary as text and every
// sample in the JSON.

#include <string>

#include "cli/cli_app.h"
#include "cli/cli_options.h"
#include "engine/sustained/sustained_run.h"

namespace velmora {

int runSustainedProfile(const CliOptions& options, CliContext& context);

}  // namespace velmora
