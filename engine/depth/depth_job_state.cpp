// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/depth/depth_job_state.h"

#include <cerrno>

namespace velmora {

// Keeps the books of one queue-depth job: where each thread's slice starts, which buffer a slot
// uses, what completed and what failed. refusal screens a job first, since the constructor checks
// nothing itself. complete and fail then write to a caller's tally without a lock, so one tally
// must not be updated by two threads at once; the failed flag is the atomic they share. finish
// adds the tallies up once they no longer change.
DepthJobState::DepthJobState(const DepthJob& job)
    : m_job(job),
      m_timing(job.warmupNs, job.durationNs, job.cancel),
      m_slices(new SequentialSlice[job.spec.threads])
{
    for (uint32_t thread = 0; thread < job.spec.threads; ++thread) {
        planSlice(job.spec, job.fileBytes, thread, &m_slices[thread]);
        m_slices[thread].next.store(job.startBlock, std::memory_order_relaxed);
    }
}

std::optional<DepthMeasurement> DepthJobState::refusal(const DepthJob& job)
{
    const DepthSpec& spec = job.spec;
    // The zero checks come first because the division relies on them. Every thread needs at least
    // one whole block: 3 blocks for 4 threads are refused.
    const bool runs = spec.blockBytes != 0 && spec.queueDepth != 0 && spec.threads != 0 &&
                      job.buffer && job.fileBytes / spec.blockBytes >= spec.threads;
    if (runs) return std::nullopt;
    DepthMeasurement refused;
    refused.error = Errno(EINVAL);
    refused.operation = "start the test";
    return refused;
}

unsigned char* DepthJobState::slotBuffer(uint32_t thread, uint32_t slot) const
{
    // Widened to 64 bits before multiplying. With queue depth 32 and 4096-byte blocks, thread 1's
    // slot 3 has index 35, at byte 143360.
    const uint64_t index = uint64_t{thread} * m_job.spec.queueDepth + slot;
    return m_job.buffer + index * m_job.spec.blockBytes;
}

void DepthJobState::complete(DepthTally& tally, const unsigned char* buffer, bool read,
                             uint64_t offsetBytes, int64_t res, uint64_t startNs, uint64_t doneNs)
{
    // Counted ahead of every early return, so failed and warm-up transfers are included and the
    // total can match issued.
    ++tally.completed;
    if (m_job.hook) m_job.hook->transferEnded(buffer, read, offsetBytes, res);
    const uint32_t blockBytes = m_job.spec.blockBytes;
    if (res != static_cast<int64_t>(blockBytes)) {
        // A short transfer inside the file is a fault too: nothing should end it early.
        if (tally.error.ok() && tally.operation.empty()) {
            // A result of -5 becomes error 5; a short count, which carries no errno, becomes EIO.
            tally.error = Errno(res < 0 ? static_cast<int>(-res) : EIO);
            tally.operation = read ? "read" : "write";
            tally.failedOffsetBytes = offsetBytes;
        }
        m_failed.store(true, std::memory_order_relaxed);
        return;
    }
    // Only the completion time decides.
    if (!m_timing.counts(doneNs)) return;
    ++tally.transfers;
    tally.bytes += blockBytes;
    if (read) ++tally.readTransfers;
    tally.latency.add(doneNs - startNs);
}

void DepthJobState::fail(DepthTally& tally, Errno error, const std::string& operation)
{
    tally.error = error;
    tally.operation = operation;
    m_failed.store(true, std::memory_order_relaxed);
}

DepthMeasurement DepthJobState::finish(std::span<const DepthTally> tallies,
                                       uint64_t stoppedNs) const
{
    DepthMeasurement measurement;
    for (const DepthTally& tally : tallies) {
        measurement.transfers += tally.transfers;
        measurement.bytes += tally.bytes;
        measurement.readTransfers += tally.readTransfers;
        measurement.issued += tally.issued;
        measurement.completed += tally.completed;
        measurement.latency.merge(tally.latency);
        // The first fault in tally order wins, not the earliest in time; a non-empty operation
        // marks a fault.
        if (measurement.operation.empty() && !tally.operation.empty()) {
            measurement.error = tally.error;
            measurement.operation = tally.operation;
            measurement.failedOffsetBytes = tally.failedOffsetBytes;
        }
    }
    measurement.cancelled = m_timing.cancelled();
    measurement.elapsedNs = m_timing.elapsedNs(stoppedNs);
    measurement.drainedNs = m_timing.untilNs(stoppedNs);
    return measurement;
}

}  // namespace velmora
