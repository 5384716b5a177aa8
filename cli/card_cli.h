// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's --card: a run's result card, after a run or of --show's run.

#include <string>

#include "cli/cli_app.h"
#include "cli/cli_options.h"

namespace velmora {

// The card of the run whose JSON is `runJsonText` into --card's file, if
// given; `status`, or kExitFailed where it could not be saved (said on err,
// the file there left as it was).
int writeCard(const CliOptions& options, const std::string& runJsonText, int status,
              CliContext& context);

}  // namespace velmora
