// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's command line: what it asks for, or why it is a usage error.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kinds/run_kind.h"

namespace velmora {

struct CliOptions {
    std::optional<std::string> drive;  // --drive as given; none: the default drive
    bool json = false;
    bool listDrives = false;
    bool removeLeftovers = false;
    bool help = false;
    bool showSerial = false;  // --show-serial: a run keeps the drives' serials, not only hashes

    // --profile's kind (without it the first registered: the classic tests)
    // and its settings: their defaults with the kind's options applied.
    const RunKind* kind = nullptr;
    std::shared_ptr<const KindSettings> settings;

    // The local history.
    bool noSave = false;                  // --no-save: this run is not kept
    bool history = false;                 // --history: list the kept runs
    int64_t showId = 0;                   // --show ID: one kept run's report; 0 for none
    std::vector<std::string> compare;     // --compare A B...: ids or JSON files
    std::optional<std::string> baseline;  // --baseline X; none: the first of compare
    double thresholdPercent = 10;         // --threshold PCT
    bool acrossKeys = false;  // --across-keys: compare runs that measured different things
    bool csv = false;         // --csv: a fleet comparison as CSV

    // After a run: its figures for Prometheus into this file (--openmetrics);
    // with --baseline, the run compared against that.
    std::string openMetricsPath;
    // After a run, or of --show's run: its result card into this file
    // (--card), in dark colours with --card-dark.
    std::string cardPath;
    bool cardDark = false;
};

struct ParsedOptions {
    std::optional<CliOptions> options;
    std::string error;  // set when options is empty
};

// args excludes the program name. Both "--size 10" and "--size=10" are taken;
// a later option overrides an earlier one. The kinds' options are those of
// their entries in the registry.
ParsedOptions parseCliOptions(const std::vector<std::string>& args);

// A kept run's id as --show and --compare take it: "12" or "#12".
std::optional<int64_t> parseRunId(std::string_view text);

// The help, the kinds' usage, settings and output from their entries.
std::string usageText();

}  // namespace velmora
