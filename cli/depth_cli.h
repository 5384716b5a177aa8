// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// velmora-cli --profile depth: the queue-depth tests on the chosen drive,
// their table or JSON on out, progress and failures on err.

#include "cli/cli_app.h"
#include "cli/cli_options.h"

namespace velmora {

int runDepthProfile(const CliOptions& options, CliContext& context);

}  // namespace velmora
