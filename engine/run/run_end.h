// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// How a run ended, as every kind of run tells it: whether it tested and was
// stopped, what went wrong, the storage it measured on and what earlier runs
// left. A kind's outcome is this and its own records.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/run/drive_records.h"
#include "engine/run/leftovers.h"
#include "engine/storage/run_conditions.h"
#include "engine/storage/storage_stack.h"

namespace velmora {

// A failure the user is told about, in plain words.
struct RunFailure {
    std::string test;  // empty for failures outside a test
    std::string path;
    std::string reason;             // the system's words, "Read-only file system"
    std::string message;            // the whole sentence for the user
    bool cacheNotBypassed = false;  // a cache verdict other than bypassed: a mark, not an error
};

struct RunEnd {
    bool started = false;                               // the request named what the run needs
    std::chrono::system_clock::time_point startedAt{};  // the wall clock then, once started
    bool tested = false;                                // the work directory was made
    bool cancelled = false;                             // stopped before its end
    std::vector<RunFailure> failures;
    StorageStack storage;  // under the work directory, once it was made
    // The disks under it, their identity and health; and the conditions the
    // run met there. Both read once the storage is known.
    std::vector<DriveRecord> drives;
    std::optional<RunConditions> conditions;
    std::string driveRoot;  // where the work directory was to be made, once started
    // What earlier runs left in the drive root, looked for at the end of a
    // run that was not stopped.
    std::vector<Leftover> leftovers;
    // Tests whose bytes the drive's own counters showed it moved, with that
    // share: "Read 103%".
    std::vector<std::string> proofs;
    // What the user should hear of after the run itself, in plain words: the
    // history could not keep it, a damaged history was moved aside.
    std::vector<std::string> notices;

    // A failure other than a "cache not bypassed" mark.
    bool hasErrors() const
    {
        for (const RunFailure& failure : failures)
            if (!failure.cacheNotBypassed) return true;
        return false;
    }
};

}  // namespace velmora
