// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// One sustained write in the run frame: 1 MiB transfers kept in flight by
// the queue-depth engine, written sequentially into a work file until an
// amount is written or a time limit passes, sampled every interval (speed,
// p99 completion latency, the drive's temperatures) into storage made before
// the write begins; optionally the file read back the same way. What the
// timeline shows (the write cache's end, the speeds, throttling) is found
// after it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/depth/depth_engine.h"
#include "engine/run/run_frame.h"
#include "engine/storage/cache_verdict.h"
#include "engine/storage/drive_temperature.h"
#include "engine/sustained/write_cache_finder.h"

namespace velmora {

inline constexpr uint64_t kMaxSustainedBytes = uint64_t{64} << 30;  // the default's cap: 64 GiB

// What a sustained run needs of its window besides its controls.
class SustainedRunHost : public RunControls {
public:
    // The write begins, to write this much (what half the free space came to,
    // say); called on the worker.
    virtual void writeStarting(uint64_t /*targetBytes*/) {}
    // An interval has ended; called on the worker, between two intervals.
    virtual void sampleTaken(const SustainedSample& /*sample*/, bool /*readBack*/) {}
};

// What a sustained run is asked for: the runner's options or the window's
// lists, when Start is pressed.
struct SustainedSettings {
    std::optional<uint64_t> amountBytes{};  // what to write; none: percentFree of the free space
    uint32_t percentFree = 50;              // of the free space above the reserve, at most 64 GiB
    uint32_t maxSeconds = 600;  // the write ends here if the amount is not written by then
    uint32_t intervalMs = 1000;
    bool readBack = false;  // then read the file back, sampled the same way
    std::string plotPath;   // the runner's: the chart also drawn into this picture file
};

// What a sustained run measures with besides the frame's setting.
struct SustainedRunEnvironment : RunSetting {
    uint32_t queueDepth = 8;
    std::optional<uint64_t> seed{};  // of the data; none: a fresh one
    DepthEngineChoice engine = DepthEngineChoice::Automatic;
    DepthEngineFactory* engineFactory = nullptr;  // tests: where the transfers are made
};

struct SustainedRunOutcome : RunEnd {
    std::string engine;
    uint64_t seed = 0;
    uint64_t targetBytes = 0;  // the amount the write set out to write
    uint32_t intervalMs = 0;
    bool timeLimitReached = false;         // the write ended at the time limit, short of the amount
    std::vector<DriveSensor> sensors;      // the drive's, in the samples' order
    std::vector<SustainedSample> samples;  // the write's intervals
    std::vector<SustainedSample> readSamples;  // the read-back's, when asked
    WriteCacheFindings findings;
    bool cacheBypassed = true;
    CacheJudgement cache;
    DeviceTraffic traffic;  // what the devices moved during the write and read-back
};

// Ends at once when the request names no drive.
SustainedRunOutcome runSustainedWrite(SustainedRunHost& host, const RunRequest& request,
                                      const SustainedSettings& settings,
                                      const SustainedRunEnvironment& env);

}  // namespace velmora
