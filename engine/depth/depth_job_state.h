// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What the workers of one depth test share (its timing, the sequential
// slices, the first failure) and what each keeps for itself (a tally), and
// how the tallies become the test's measurement. Both engines use it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/depth/depth_engine.h"
#include "engine/depth/depth_offsets.h"
#include "engine/depth/depth_timing.h"

namespace velmora {

// One worker's counts: written by that worker only, read once it has ended.
struct DepthTally {
    LatencyHistogram latency;
    uint64_t transfers = 0;
    uint64_t bytes = 0;
    uint64_t readTransfers = 0;
    uint64_t issued = 0;
    uint64_t completed = 0;
    Errno error;
    std::string operation;
    uint64_t failedOffsetBytes = 0;
};

class DepthJobState {
public:
    // Starts the test's clock.
    explicit DepthJobState(const DepthJob& job);

    // The measurement of a job that cannot run (no block size, depth or
    // thread, no buffer, a file with fewer blocks than threads): EINVAL in
    // "start the test"; nullopt for a job that can.
    static std::optional<DepthMeasurement> refusal(const DepthJob& job);

    const DepthJob& job() const { return m_job; }
    const DepthTiming& timing() const { return m_timing; }
    SequentialSlice* slice(uint32_t thread) { return &m_slices[thread]; }
    // The buffer of slot `slot` of thread `thread`.
    unsigned char* slotBuffer(uint32_t thread, uint32_t slot) const;

    bool keepIssuing(uint64_t nowNs) const
    {
        return !m_failed.load(std::memory_order_relaxed) && m_timing.keepIssuing(nowNs) &&
               (m_job.blockLimit == 0 ||
                m_slices[0].next.load(std::memory_order_relaxed) < m_job.blockLimit);
    }
    // A transfer into or out of buffer is about to be issued.
    void prepare(unsigned char* buffer, bool read, uint64_t offsetBytes) const
    {
        if (m_job.hook && !read)
            m_job.hook->beforeWrite(buffer, offsetBytes, m_job.spec.blockBytes);
    }
    // A transfer completed at doneNs after starting at startNs; res is what
    // the system returned (bytes, or -errno). A failure or a short transfer
    // stops every worker of the job.
    void complete(DepthTally& tally, const unsigned char* buffer, bool read, uint64_t offsetBytes,
                  int64_t res, uint64_t startNs, uint64_t doneNs);
    // A worker that could not start (its ring, its thread) stops the job.
    void fail(DepthTally& tally, Errno error, const std::string& operation);

    // The measurement of the ended workers' tallies; stoppedNs is when the
    // last one ended.
    DepthMeasurement finish(std::span<const DepthTally> tallies, uint64_t stoppedNs) const;

private:
    const DepthJob& m_job;
    DepthTiming m_timing;
    std::unique_ptr<SequentialSlice[]> m_slices;
    std::atomic<bool> m_failed{false};
};

}  // namespace velmora
