// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's command line: what it asks for, or why it is a usage error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class CliProfile { Classic, Depth, Sustained };

struct CliOptions {
    std::optional<std::string> drive;  // --drive as given; none: the default drive
    uint32_t sizeMb = 0;
    std::string sizeText;  // the size list's text, "100MB"
    uint32_t copySizeBytes = 0;
    std::string copySizeText;  // "1MB"
    uint32_t mask = 0;
    bool unitsOpsPerMin = true;
    bool json = false;
    bool listDrives = false;
    bool removeLeftovers = false;
    bool help = false;

    // --profile: the classic tests, the queue-depth tests or the sustained write.
    CliProfile profile = CliProfile::Classic;
    uint32_t seconds = 5;                    // each depth test's timed interval
    uint32_t warmupSeconds = 1;              // its uncounted warm-up
    uint32_t depthMask = 0;                  // the Read and Write rows of --depth-tests
    std::optional<uint32_t> mixReadPercent;  // --mix: a Mix column with this share of reads
    uint32_t runsPerTest = 1;  // --runs: each test measured this often, the median shown

    // --profile sustained.
    std::optional<uint64_t> sustainedBytes;  // --gigabytes; none: --percent-free of the free space
    uint32_t percentFree = 50;
    uint32_t maxSeconds = 600;
    uint32_t intervalMs = 1000;
    bool readBack = false;
    std::string plotPath;  // --plot: the chart into this picture file

    // The local history.
    bool noSave = false;                  // --no-save: this run is not kept
    bool showSerial = false;              // --show-serial: the drives' serials, not only hashes
    bool history = false;                 // --history: list the kept runs
    int64_t showId = 0;                   // --show ID: one kept run's report; 0 for none
    std::vector<std::string> compare;     // --compare A B...: ids or JSON files
    std::optional<std::string> baseline;  // --baseline X; none: the first of compare
    double thresholdPercent = 10;         // --threshold PCT
    bool acrossKeys = false;  // --across-keys: compare runs that measured different things
    bool csv = false;         // --csv: a fleet comparison as CSV
};

struct ParsedOptions {
    std::optional<CliOptions> options;
    std::string error;  // set when options is empty
};

// args excludes the program name. Both "--size 10" and "--size=10" are taken;
// a later option overrides an earlier one.
ParsedOptions parseCliOptions(const std::vector<std::string>& args);

// A kept run's id as --show and --compare take it: "12" or "#12".
std::optional<int64_t> parseRunId(std::string_view text);

std::string usageText();

}  // namespace velmora
