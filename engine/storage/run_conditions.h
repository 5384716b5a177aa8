// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The conditions that change what an SSD shows, recorded with a run: how
// full the file system was at the start, whether freed blocks reach the
// drive as discards (the mount option, the device's discard granularity, the
// last periodic fstrim), the drive's write cache, and whether the run's work
// file got freshly allocated blocks. Whatever the system does not say stays
// unknown.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/storage_stack.h"

namespace velmora {

// How full the file system was, in the bands runs compare within.
enum class FillBand { Unknown, UnderQuarter, Middle, OverThreeQuarters };

// What the work file's blocks were when its first write began.
enum class WorkFileBlocks {
    Unknown,  // not looked at, or the file system does not say (no FIEMAP)
    Fresh,    // none written yet: the file system allocates them for this run (or has, unwritten)
    Written,  // some already held data: the writes went over it in place
};

// A bottom device's conditions.
struct DeviceConditions {
    std::string device;                               // "nvme0n1"
    std::string writeCache;                           // "write back", "write through"; "" unknown
    std::optional<uint64_t> discardGranularityBytes;  // 0: the device takes no discards
};

struct RunConditions {
    std::optional<uint64_t> usedBytes;        // as df counts: the blocks in use
    std::optional<uint64_t> availableBytes;   // what a user may still fill
    std::vector<std::string> discardOptions;  // the mount's "discard", "discard=async", "nodiscard"
    std::vector<DeviceConditions> devices;
    bool fstrimTimerKnown = false;                // the system has a periodic fstrim (fstrim.timer)
    std::optional<int64_t> fstrimLastRunSeconds;  // its last run, Unix time, where it says
    WorkFileBlocks workFileBlocks = WorkFileBlocks::Unknown;

    // used / (used + available), as df shows it; none where the sizes are unknown.
    std::optional<double> fillPercent() const;
    FillBand fillBand() const;
    // The devices' write caches, "+" between different ones; "" unknown.
    std::string writeCache() const;
};

// The conditions under `directory` (on the stack probed there), read now.
RunConditions readRunConditions(const std::string& directory, const StorageStack& stack,
                                const SystemRoot& root = {});

// What the file's blocks are now (FIEMAP): Fresh for an empty file or one of
// unwritten extents only, Written once any extent holds data.
WorkFileBlocks workFileBlocksOf(const std::string& path);

FillBand fillBandOf(double percent);
// "under 25 %", "25-75 %", "over 75 %", "unknown".
const char* fillBandText(FillBand band);
// "under25", "25to75", "over75", "unknown": the JSON's and the comparison key's.
const char* fillBandToken(FillBand band);
// "fresh", "written", "unknown".
const char* workFileBlocksToken(WorkFileBlocks blocks);

}  // namespace velmora
