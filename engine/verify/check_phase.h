// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// One direction of a capacity check, file after file: 1 MiB transfers kept
// in flight by the queue-depth engine, sequential, in intervals sampled as
// the sustained write samples its own. A write's sectors are filled from the
// pattern as each transfer is issued and a read's classed as each one
// arrives, on the engine's worker, so the check keeps pace with the drive.
// A read that fails is made again a page at a time: the pages that fail
// again are counted unreadable and the read-back goes on past them.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/depth/depth_engine.h"
#include "engine/platform/byte_units.h"
#include "engine/platform/platform_file.h"
#include "engine/platform/tick_source.h"
#include "engine/run/test_fault.h"
#include "engine/sustained/sustained_sample.h"
#include "engine/verify/sector_pattern.h"
#include "engine/verify/sector_tally.h"
#include "engine/verify/space_map.h"

namespace velmora {

inline constexpr uint32_t kCheckBlockBytes = static_cast<uint32_t>(kMiB);

// What a phase transfers with.
struct CheckPhaseSetting {
    DepthEngine& engine;
    FileOps& files;
    TickSource& tick;
    unsigned char* buffer = nullptr;  // queueDepth × 1 MiB, page-aligned
    uint32_t queueDepth = 8;
    uint32_t intervalMs = 1000;
    const std::atomic<bool>* cancel = nullptr;
};

// How one file's part of a phase ended.
struct FileTransferEnd {
    // A write: the blocks from the file's start that were all written; a
    // read: the blocks looked at, the unreadable among them.
    uint64_t doneBlocks = 0;
    bool cancelled = false;
    // The write's failure, which ended it, or the read's first.
    std::optional<TestFault> fault;
};

class CheckPhase final : private DepthTransferHook {
public:
    // A read phase classes its sectors into tally and map.
    CheckPhase(const CheckPhaseSetting& setting, const SectorPattern& pattern,
               DepthDirection direction, SectorTally* tally = nullptr, SpaceMap* map = nullptr);

    // Transfers blocks 1 MiB blocks of the open file, whose first byte is
    // firstByte of the whole write; stopRequested is asked between intervals,
    // sampled told of each interval's sample.
    FileTransferEnd transfer(FileHandle& file, const std::string& path, uint64_t firstByte,
                             uint64_t blocks, const std::function<bool()>& stopRequested,
                             const std::function<void(const SustainedSample&)>& sampled);

    const std::vector<SustainedSample>& samples() const { return m_samples; }
    // Since the phase's first transfer, by the tick.
    uint64_t elapsedMs() const { return m_elapsedMs; }

private:
    void beforeWrite(unsigned char* buffer, uint64_t offsetBytes, uint32_t countBytes) override;
    void transferEnded(const unsigned char* buffer, bool read, uint64_t offsetBytes,
                       int64_t result) override;
    // Reads the failed blocks again a page at a time; the first failure goes to *fault.
    void salvageFailedBlocks(FileHandle& file, const std::string& path,
                             std::optional<TestFault>* fault);
    uint64_t donePrefix() const;

    const CheckPhaseSetting& m_setting;
    const SectorPattern& m_pattern;
    const DepthDirection m_direction;
    SectorTally* m_tally;
    SpaceMap* m_map;
    std::vector<SustainedSample> m_samples;
    std::optional<uint32_t> m_startMs;
    uint64_t m_elapsedMs = 0;
    uint64_t m_movedBlocks = 0;  // by the phase's intervals so far

    // The file in transfer; what the engine's workers tell, under m_lock.
    uint64_t m_firstByte = 0;
    std::mutex m_lock;
    std::vector<bool> m_done;
    std::vector<uint64_t> m_failed;
    uint64_t m_jobBlocks = 0;  // done in the current interval
};

}  // namespace velmora
