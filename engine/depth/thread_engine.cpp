// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/depth/thread_engine.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/depth/depth_job_state.h"

namespace velmora {

namespace {

// Slot `slot` of thread `thread`: one transfer at a time until the test ends.
void runSlot(DepthJobState& state, uint32_t thread, uint32_t slot, DepthTally& tally)
{
    const DepthJob& job = state.job();
    // Numbers the workers thread by thread: at queueDepth 32, thread 1 slot 3 is worker 35.
    // measure() takes the same number apart with / and %, so the two must change together.
    const uint32_t worker = thread * job.spec.queueDepth + slot;
    DepthOffsets offsets(job.spec, job.fileBytes, job.seed, worker, state.slice(thread));
    unsigned char* buffer = state.slotBuffer(thread, slot);
    uint64_t nowNs = DepthTiming::nowNs();
    while (state.keepIssuing(nowNs)) {
        const uint64_t offsetBytes = offsets.nextOffsetBytes();
        // The offsets object is asked for a direction only in a Mix test; for Read and Write the
        // || and && stop before nextIsRead().
        const bool read =
            job.spec.direction == DepthDirection::Read ||
            (job.spec.direction == DepthDirection::Mix && offsets.nextIsRead(job.mixReadPercent));
        ++tally.issued;
        state.prepare(buffer, read, offsetBytes);
        const auto offset = static_cast<off_t>(offsetBytes);
        ssize_t res = 0;
        // A signal may interrupt the call before it moves anything, so the same transfer is tried
        // again. nowNs stays as it was, so the wait counts towards this transfer.
        do {
            res = read ? pread(job.fd, buffer, job.spec.blockBytes, offset)
                       : pwrite(job.fd, buffer, job.spec.blockBytes, offset);
        } while (res < 0 && errno == EINTR);
        const uint64_t doneNs = DepthTiming::nowNs();
        // A failure goes in as the negative error number, a success as the byte count, so a short
        // transfer arrives as the smaller count.
        state.complete(tally, buffer, read, offsetBytes, res < 0 ? -int64_t{errno} : res, nowNs,
                       doneNs);
        // The end of one transfer is the start of the next, which saves a clock reading; the time
        // spent in prepare() therefore falls inside the measured interval.
        nowNs = doneNs;
    }
}

}  // namespace

DepthMeasurement ThreadEngine::measure(const DepthJob& job)
{
    if (std::optional<DepthMeasurement> refused = DepthJobState::refusal(job)) return *refused;
    DepthJobState state(job);
    const uint32_t workers = job.spec.threads * job.spec.queueDepth;
    // Sized once before any thread starts: each thread keeps a reference to its own element, which
    // growing the vector would invalidate.
    std::vector<DepthTally> tallies(workers);
    {
        // Declared after state and tallies and in a block of its own, so that the jthread
        // destructors join before finish() reads the tallies.
        std::vector<std::jthread> threads;
        threads.reserve(workers);
        for (uint32_t worker = 0; worker < workers; ++worker) {
            const uint32_t thread = worker / job.spec.queueDepth;
            const uint32_t slot = worker % job.spec.queueDepth;
            try {
                threads.emplace_back([&state, &tallies, thread, slot, worker] {
                    runSlot(state, thread, slot, tallies[worker]);
                });
            } catch (const std::system_error& error) {
                // This worker has no thread, so nothing else writes its tally. Those already
                // started are still joined at the end of the block.
                state.fail(tallies[worker], Errno(error.code().value()), "start a thread");
                break;
            }
        }
    }  // every thread joined: nothing is in flight
    return state.finish(tallies, DepthTiming::nowNs());
}

}  // namespace velmora
