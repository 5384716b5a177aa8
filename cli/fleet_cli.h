// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// --compare of runs from many hosts: the fleet view, as text, JSON or CSV.

#include <map>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/cli_options.h"
#include "engine/depth/latency_histogram.h"
#include "history/run_comparison.h"

namespace velmora {

// A run named on --compare.
struct LoadedRun {
    std::string given;  // as named on the command line: "12", "#12", "results/alpha/depth.json"
    bool fromFile = false;
    ComparedRun run;
    std::map<std::string, LatencyHistogram> latency;  // its queue-depth tests' histograms
};

// JSON files only (a fleet's results/HOST/RUN.json), from more than one host
// or more than one directory (where the hosts share a name). Kept runs are
// this host's, compared against a baseline.
bool isFleet(const std::vector<LoadedRun>& runs);

int runFleet(const CliOptions& options, const std::vector<LoadedRun>& runs, CliContext& context);

}  // namespace velmora
