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

// The summary: the cache's size or that none ran out, the speeds in and
// after it, the slowest 1 %, the consistency, the temperatures and throttling.
std::string sustainedSummaryText(const SustainedRunOutcome& outcome);

}  // namespace velmora
