// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The capacity and integrity check in the run frame: "is this drive what it
// says?" It fills the free space above the reserve (or an amount) with files
// of at most 1 GiB (VELMORA.000, VELMORA.001, ...) of self-describing
// sectors, 1 MiB transfers kept in flight by the queue-depth engine,
// unbuffered where the file system allows, each file synced as it
// completes; then drops the files' pages, reads them back the same way and
// classes every sector (sector_checker.h). Both directions are sampled as
// the sustained write is, and the drive's counters say whether the bytes
// came from the drive. Whatever ends the run, the files go; but a keep run's.
//
// The drive's own cache can hold the last writes and pass a read-back that
// does not reset it: a keep run writes and leaves its files, marked
// (kept_mark.h), for a verify-kept run to read back after the drive was
// unplugged and plugged in again, and to remove.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/depth/depth_engine.h"
#include "engine/platform/byte_units.h"
#include "engine/run/run_frame.h"
#include "engine/storage/cache_verdict.h"
#include "engine/sustained/sustained_sample.h"
#include "engine/sustained/write_cache_finder.h"
#include "engine/verify/sector_tally.h"
#include "engine/verify/space_map.h"

namespace velmora {

inline constexpr uint64_t kCheckFileBytes = kGiB;  // a FAT32 file holds under 4 GiB

enum class CapacityMode {
    Check,       // write, read back, remove
    Keep,        // write and leave the files, marked, for a later read-back
    VerifyKept,  // read back the files a keep run left on the drive, then remove them
};

// What a capacity check needs of its window besides its controls.
class CapacityCheckHost : public RunControls {
public:
    // An interval has ended; called on the worker, between two intervals.
    virtual void sampleTaken(const SustainedSample& /*sample*/, bool /*readBack*/) {}
    // As the write begins, the map of what it sets out to write, nothing
    // classed; after each interval of the read-back, what it has classed so far.
    virtual void spaceChecked(const SpaceMap& /*map*/) {}
};

// What a capacity check is asked for: the runner's options or the window's
// lists and choice, when Start is pressed.
struct CapacitySettings {
    std::optional<uint64_t> amountBytes{};  // what to write; none: percentFree of the free space
    uint32_t percentFree = 100;             // of the free space above the reserve
    bool keep = false;                      // CapacityMode::Keep
    bool verifyKept = false;                // CapacityMode::VerifyKept (before keep)
};

CapacityMode capacityMode(const CapacitySettings& settings);

// What a capacity check measures with besides the frame's setting.
struct CapacityCheckEnvironment : RunSetting {
    uint64_t fileBytes = kCheckFileBytes;  // each file's most, in whole MiB
    uint32_t intervalMs = 1000;
    uint32_t queueDepth = 8;
    std::optional<uint64_t> seed{};  // of the sectors; none: a fresh one
    DepthEngineChoice engine = DepthEngineChoice::Automatic;
    DepthEngineFactory* engineFactory = nullptr;  // tests: where the transfers are made
};

// Whether the read-back could have been served by the drive's own cache.
enum class DriveCacheCheck {
    NotRuledOut,     // read back right after the write
    NotRemounted,    // kept files read back on the mount they were written on
    Remounted,       // kept files read back on a new mount of the drive
    RemountUnknown,  // kept files read back; the system cannot tell whether the mount is new
};

// One file of the check.
struct CheckFile {
    std::string path;
    uint64_t firstByte = 0;  // its place in the whole write
    uint64_t bytes = 0;      // written (a keep run's: as found)
};

struct CapacityCheckOutcome : RunEnd {
    CapacityMode mode = CapacityMode::Check;
    std::string engine;
    uint64_t seed = 0;
    uint64_t targetBytes = 0;  // what the write set out to write
    uint64_t fileBytes = 0;
    uint32_t intervalMs = 0;
    std::vector<CheckFile> files;
    uint64_t writtenBytes = 0;      // the files' bytes, all written
    bool filledEarly = false;       // the drive refused more before the target (no room)
    uint64_t readBytes = 0;         // the bytes the read-back classed, the unreadable included
    bool readBackComplete = false;  // every written byte was classed
    std::vector<SustainedSample> writeSamples;
    std::vector<SustainedSample> readSamples;
    WriteCacheFindings writeFindings;  // the speeds, the cache's end, the slowest 1 %
    WriteCacheFindings readFindings;
    double writeMbPerSec = 0;  // over the whole write, its syncs included
    double readMbPerSec = 0;
    CacheJudgement writeCache;
    CacheJudgement readCache;
    DeviceTraffic writeTraffic;
    DeviceTraffic readTraffic;
    std::optional<double> residentShare;  // of the files' pages after they were dropped
    SectorTally tally;
    SpaceMap map;
    std::string keptDirectory;  // keep: where the files wait; verify-kept: where they waited
    bool markLost = false;      // verify-kept: the mark was not kept; the files told the seed
    DriveCacheCheck driveCache = DriveCacheCheck::NotRuledOut;
};

// Ends at once when the request names no drive.
CapacityCheckOutcome runCapacityCheck(CapacityCheckHost& host, const RunRequest& request,
                                      const CapacitySettings& settings,
                                      const CapacityCheckEnvironment& env);

}  // namespace velmora
