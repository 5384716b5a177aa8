// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/depth/ring_engine.h"

#include <liburing.h>
#include <sys/uio.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "engine/depth/depth_job_state.h"
#include "engine/depth/slot_queue.h"

namespace velmora {

namespace {

// A transfer the block layer turned away more often than this in a row, with
// nothing else of its ring in the kernel, goes the kernel's own way from then
// on for that ring: the file or the kernel refuses RWF_NOWAIT for a reason
// that waiting does not end (an older kernel refuses a split transfer so).
constexpr uint32_t kRefusalsBeforeWaitingInTheKernel = 8;

// One thread's ring and its slots. The slots' offsets and start times live
// in a vector sized once, before the first transfer.
//
// With several rings each transfer asks the kernel not to wait for a free
// request (RWF_NOWAIT). Where T x Q exceeds what the block layer holds
// (RND4K Q32T16 against a virtual disk's 256 requests), the kernel would
// otherwise hand every transfer it cannot queue to a worker thread of its
// own, which sleeps until a request is free: about 410 such threads for 512
// transfers, and on 15 cores under load 0.4x the IOPS and 4x the p99. A
// transfer turned away instead waits in its slot, in the order issued, for a
// request of its ring to complete; its latency still counts from its issue.
class RingWorker {
public:
    RingWorker(DepthJobState& state, uint32_t thread, DepthTally& tally, unsigned setupFlags)
        : m_state(state),
          m_thread(thread),
          m_tally(tally),
          m_setupFlags(setupFlags),
          m_holdFreedSlots(state.job().spec.threads > 1),
          m_nowait(state.job().spec.threads > 1),
          m_offsets(state.job().spec, state.job().fileBytes, state.job().seed, thread,
                    state.slice(thread)),
          m_slots(state.job().spec.queueDepth),
          m_waiting(state.job().spec.queueDepth)
    {
    }
    ~RingWorker()
    {
        if (m_ready) io_uring_queue_exit(&m_ring);
    }
    RingWorker(const RingWorker&) = delete;
    RingWorker& operator=(const RingWorker&) = delete;

    void run();

private:
    struct Slot {
        uint64_t offsetBytes = 0;
        uint64_t startNs = 0;
        bool read = false;
        bool nowait = false;  // handed over with RWF_NOWAIT
    };

    void issue(uint32_t slot, uint64_t nowNs);
    void handOver(uint32_t slot, bool nowait);
    void handOverWaiting();
    void handOverOneToWait();
    void reap();
    bool takeRefusal(uint32_t slot, int res);
    bool submit(bool wait);
    void dropWaiting();

    DepthJobState& m_state;
    const uint32_t m_thread;
    DepthTally& m_tally;
    const unsigned m_setupFlags;
    const bool m_holdFreedSlots;
    // RWF_NOWAIT for each transfer: with several rings, whose T x Q may
    // exceed what the block layer holds.
    bool m_nowait;
    DepthOffsets m_offsets;
    std::vector<Slot> m_slots;
    SlotQueue m_waiting;  // issued, not in the kernel: new, or turned away
    io_uring m_ring{};
    bool m_ready = false;
    uint32_t m_inKernel = 0;
    uint32_t m_refusalsInARow = 0;
};

void RingWorker::run()
{
    const DepthJob& job = m_state.job();
    io_uring_params params{};
    params.flags = m_setupFlags;
    if (const int rc = io_uring_queue_init_params(job.spec.queueDepth, &m_ring, &params); rc < 0) {
        m_state.fail(m_tally, Errno(-rc), "create an io_uring");
        return;
    }
    m_ready = true;
    const uint64_t nowNs = DepthTiming::nowNs();
    for (uint32_t slot = 0; slot < job.spec.queueDepth && m_state.keepIssuing(nowNs); ++slot)
        issue(slot, nowNs);
    handOverWaiting();
    submit(false);
    while (m_inKernel > 0 || !m_waiting.empty()) reap();
}

// A new transfer in the slot, queued behind those waiting.
void RingWorker::issue(uint32_t slot, uint64_t nowNs)
{
    const DepthJob& job = m_state.job();
    Slot& s = m_slots[slot];
    s.offsetBytes = m_offsets.nextOffsetBytes();
    s.read =
        job.spec.direction == DepthDirection::Read ||
        (job.spec.direction == DepthDirection::Mix && m_offsets.nextIsRead(job.mixReadPercent));
    s.startNs = nowNs;
    // Once per transfer: one turned away goes again as it was.
    m_state.prepare(m_state.slotBuffer(m_thread, slot), s.read, s.offsetBytes);
    m_waiting.pushBack(slot);
    ++m_tally.issued;
}

void RingWorker::handOver(uint32_t slot, bool nowait)
{
    const DepthJob& job = m_state.job();
    io_uring_sqe* sqe = io_uring_get_sqe(&m_ring);
    if (!sqe) return;  // cannot happen: the ring has a place for each slot
    Slot& s = m_slots[slot];
    s.nowait = nowait;
    unsigned char* buffer = m_state.slotBuffer(m_thread, slot);
    if (s.read) {
        io_uring_prep_read(sqe, job.fd, buffer, job.spec.blockBytes, s.offsetBytes);
    } else {
        io_uring_prep_write(sqe, job.fd, buffer, job.spec.blockBytes, s.offsetBytes);
    }
    if (nowait) sqe->rw_flags = RWF_NOWAIT;
    io_uring_sqe_set_data64(sqe, slot);
    ++m_inKernel;
}

// The waiting transfers, oldest first.
void RingWorker::handOverWaiting()
{
    while (!m_waiting.empty()) handOver(m_waiting.popFront(), m_nowait);
}

// With every transfer of the ring turned away, the oldest goes without
// RWF_NOWAIT and waits in the kernel for a request, so the ring has one to
// wait for.
void RingWorker::handOverOneToWait()
{
    if (++m_refusalsInARow >= kRefusalsBeforeWaitingInTheKernel) m_nowait = false;
    handOver(m_waiting.popFront(), false);
}

// Waits for at least one completion, takes every completion there is, and
// issues each freed slot again while the test goes on.
//
// With one thread, each freed slot goes to the kernel at once, as fio's
// io_uring engine does: that ring alone keeps the drive busy. Held back until
// the whole pass was handled, the transfers reached the drive in bursts, and
// a virtual disk served them at 0.22 ms each instead of 0.13 ms (RND4K Q32T1
// read 0.82x what fio reads there); 0.70x again with the slots handed over
// in one call per pass.
//
// With several threads, the other rings keep the drive busy while one thread
// handles its pass, and a call per slot only costs CPU that the threads share:
// the pass's freed slots go in the call that waits for the next completion.
// RND4K Q32T16 read on 2 cores: 0.64x the CPU per transfer, 1.3x the MB/s.
void RingWorker::reap()
{
    if (m_inKernel == 0 && io_uring_sq_ready(&m_ring) == 0 && !m_waiting.empty()) {
        handOverOneToWait();
        if (!m_holdFreedSlots) submit(false);
    }
    // A refused hand-over may leave nothing in flight to wait for.
    if (m_holdFreedSlots && (!submit(true) || m_inKernel == 0)) return;
    io_uring_cqe* cqe = nullptr;
    const int rc = io_uring_wait_cqe(&m_ring, &cqe);
    if (rc == -EINTR) return;
    if (rc < 0) {
        // The ring itself failed: what is in flight cannot be waited for here;
        // io_uring_queue_exit in the destructor cancels and reaps it.
        m_state.fail(m_tally, Errno(-rc), "wait for a transfer");
        m_inKernel = 0;
        dropWaiting();
        return;
    }
    unsigned head = 0;
    unsigned seen = 0;
    bool freed = false;  // a request of the block layer, by a transfer of this ring
    io_uring_for_each_cqe (&m_ring, head, cqe) {
        // Each completion is timed as it is handled: a slot issued again in
        // this pass can complete within it, and one time for the whole pass
        // would time that transfer at zero.
        const uint64_t nowNs = DepthTiming::nowNs();
        const auto slot = static_cast<uint32_t>(io_uring_cqe_get_data64(cqe));
        ++seen;
        --m_inKernel;
        if (takeRefusal(slot, cqe->res)) continue;
        freed = true;
        const Slot& s = m_slots[slot];
        m_state.complete(m_tally, m_state.slotBuffer(m_thread, slot), s.read, s.offsetBytes,
                         cqe->res, s.startNs, nowNs);
        if (m_state.keepIssuing(nowNs)) issue(slot, nowNs);
        if (!m_holdFreedSlots) {
            handOverWaiting();
            submit(false);
        }
    }
    io_uring_cq_advance(&m_ring, seen);
    // Turned away, a transfer tried again at once is mostly turned away again
    // until some ring's request completes; this ring's own is the one it sees.
    // Tried again at once instead: 1.15x the IOPS on 15 cores, 0.9x on 2, and
    // more CPU per transfer on both.
    if (freed) handOverWaiting();
}

// A transfer the kernel turned away unmade waits again, at the head of the
// queue: it is the oldest. EOPNOTSUPP: the file or the device refuses
// RWF_NOWAIT, and the ring goes without it.
bool RingWorker::takeRefusal(uint32_t slot, int res)
{
    Slot& s = m_slots[slot];
    if (!s.nowait) return false;
    if (res == -EOPNOTSUPP) {
        m_nowait = false;
    } else if (res != -EAGAIN) {
        m_refusalsInARow = 0;
        return false;
    }
    m_waiting.pushFront(slot);
    return true;
}

// Hands the prepared transfers to the kernel, and with wait also waits in
// the same call for a completion. Those it refuses were never in flight, and
// the failure ends the test; false when it was interrupted before taking them.
bool RingWorker::submit(bool wait)
{
    const unsigned pending = io_uring_sq_ready(&m_ring);
    if (pending == 0) return true;
    const int rc = wait ? io_uring_submit_and_wait(&m_ring, 1) : io_uring_submit(&m_ring);
    if (rc == -EINTR) return false;
    if (rc < 0) {
        m_state.fail(m_tally, Errno(-rc), "submit a transfer");
        m_inKernel -= pending;
        m_tally.issued -= pending;
        dropWaiting();
    }
    return true;
}

// The waiting transfers of a ring that failed were never made.
void RingWorker::dropWaiting()
{
    while (!m_waiting.empty()) {
        m_waiting.popFront();
        --m_tally.issued;
    }
}

}  // namespace

const unsigned RingEngine::kSetupFlags = IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN;

RingEngine::RingEngine(unsigned setupFlags) : m_setupFlags(setupFlags)
{
    // A kernel before 6.1 knows neither flag and refuses the ring (EINVAL).
    io_uring ring{};
    io_uring_params params{};
    params.flags = setupFlags;
    const int rc = io_uring_queue_init_params(1, &ring, &params);
    if (rc == 0) {
        io_uring_queue_exit(&ring);
    } else if (rc == -EINVAL && setupFlags != 0) {
        m_setupFlags = 0;
        m_refused = true;
    }
}

const char* RingEngine::name() const
{
    return m_refused ? "io_uring (without DEFER_TASKRUN: the kernel refused it)" : "io_uring";
}

Errno RingEngine::probe()
{
    io_uring ring{};
    const int rc = io_uring_queue_init(1, &ring, 0);
    if (rc < 0) return Errno(-rc);
    io_uring_queue_exit(&ring);
    return Errno();
}

DepthMeasurement RingEngine::measure(const DepthJob& job)
{
    if (std::optional<DepthMeasurement> refused = DepthJobState::refusal(job)) return *refused;
    DepthJobState state(job);
    std::vector<DepthTally> tallies(job.spec.threads);
    {
        std::vector<std::jthread> threads;
        threads.reserve(job.spec.threads);
        for (uint32_t thread = 0; thread < job.spec.threads; ++thread) {
            threads.emplace_back([this, &state, &tallies, thread] {
                RingWorker worker(state, thread, tallies[thread], m_setupFlags);
                worker.run();
            });
        }
    }  // every thread joined: nothing is in flight
    return state.finish(tallies, DepthTiming::nowNs());
}

}  // namespace velmora
