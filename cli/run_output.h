// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What the runner prints of every kind of run: the failure lines, the stop,
// the JSON object around the kind's own members or the kind's text, what
// earlier runs left, and the exit status. A kind gives its part through its
// KindRun.

#include <cstddef>
#include <string>

#include "cli/cli_app.h"
#include "cli/cli_options.h"
#include "kinds/run_kind.h"

namespace velmora {

// Says how the run on driveRoot ended and gives the exit status: every
// failure on err; a stopped run "interrupted", its JSON with --json (else what
// the kind says of a stopped run) and 128 + the signal; else the JSON (with --json: also for a drive that could
// not be used) or the kind's text, what earlier runs left, and the status of
// what the run found where its kind gives one (KindRun::findingsStatus), else
// 0 when every selected test ran without error, 1 otherwise.
// A run that tested is then kept in the history, its report and JSON as
// shown (see keepRun); then its metrics are written (--openmetrics) and it is
// compared with its --baseline, which can make the status 3.
int finishRun(const CliOptions& options, const std::string& driveRoot, KindRun& run,
              CliContext& context);

}  // namespace velmora
