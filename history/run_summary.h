// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What a kept or compared run is, read from the runner's JSON of it: its
// kind and settings, the storage it measured, each test's headline figures
// with their cache verdicts, and the key that says which runs measured the
// same thing.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/run/confidence_interval.h"
#include "history/run_conditions_summary.h"

namespace velmora {

// Which figure of which test: "read" "kbPerSec" in KB/s.
struct FigureName {
    std::string test;     // the test's name in the JSON: "read", "rnd4k-q32t1-read", "sustained"
    std::string caption;  // as the window shows it: "Read", "RND4K Q32T1 Read"
    std::string figure;   // the JSON member it comes from: "kbPerSec", "mbPerSec", "p99LatencyUs"
    std::string unit;     // "KB/s", "ops/min", "MB/s", "IOPS", "µs", "bytes"
    std::string
        label;  // the figure with its unit as a table shows it: "p99 µs", "MB/s after the cache"
    bool higherIsBetter = true;
};

// One figure of one test of a run: "read" "kbPerSec" 123456 KB/s.
struct RunFigure : FigureName {
    double value = 0;
    std::string verdict;  // the test's cache verdict: "bypassed", "not bypassed", "unverified"
    // A repeated test's 95 % interval over its runs; none for a single run.
    std::optional<ConfidenceInterval> interval{};
};

// The storage a run measured, as far as a comparison cares.
struct StorageIdentity {
    std::string fsType;
    std::string mountOptions;
    std::string model;        // the bottom disks' models, "+" between them
    std::string transport;    // of the bottom disks, "+" between them
    std::string link;         // "USB 3.2 Gen 1", where known
    std::string firmware;     // the bottom disks' firmware revisions, where sysfs has them
    std::string scheduler;    // their I/O schedulers
    std::string shape;        // the levels under the file system: "ext4 partition disk"
    std::string description;  // the one line the window shows
};

struct RunSummary {
    std::string kind;       // "classic", "depth", "sustained"
    std::string startedAt;  // ISO 8601, UTC; empty when the JSON has none
    std::string hostName;
    std::string kernel;
    std::string machineIdHash;
    std::string drive;     // the drive root
    std::string settings;  // what the kind measured with, as compact JSON
    StorageIdentity storage;
    std::string comparisonKey;
    // Compared beside the key: runs of other conditions measured something else.
    ConditionsSummary conditions;
    std::vector<RunFigure> figures;
    // Stopped before its end: its figures are what it measured until then,
    // never a baseline's spread.
    bool stopped = false;
};

// The summary of one run's JSON; nullopt with the reason in `error` when the
// JSON is not a run (a drive list, another program's file, a run that never tested).
std::optional<RunSummary> summarizeRun(const nlohmann::ordered_json& run, std::string* error);

// The runs' figures of one test and figure, in the order given.
const RunFigure* findFigure(const RunSummary& run, const std::string& test,
                            const std::string& figure);

// Every test and figure of some runs, each once, in the order they first appear.
std::vector<FigureName> figureNamesOf(const std::vector<const RunSummary*>& runs);

}  // namespace velmora
