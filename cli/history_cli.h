// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner and the local history: keeping each run after it ends and
// comparing it with a baseline, and the commands that read it (--history,
// --show, --compare).

#include <string>

#include "cli/cli_app.h"
#include "cli/cli_options.h"

namespace velmora {

// Exit status of --compare when a figure regressed beyond the threshold.
inline constexpr int kExitRegressed = 3;

// Keeps a run that tested in the history, after its output; says on err why
// it could not be kept ("this run was not kept: ..."), also where the history
// has no place. Never changes the run's exit status.
void keepRun(const CliOptions& options, const std::string& runJsonText, const std::string& report,
             CliContext& context);

// After a run that tested, with --baseline: the run against it on err, and
// the exit status: 3 where a figure is worse by more than the threshold, 1
// where the baseline cannot be read or measured something else; `status`
// when that is not 0 already.
int compareWithBaseline(const CliOptions& options, const std::string& runJsonText, int status,
                        CliContext& context);

int runHistoryList(const CliOptions& options, CliContext& context);
int runShow(const CliOptions& options, CliContext& context);
int runCompare(const CliOptions& options, CliContext& context);

}  // namespace velmora
