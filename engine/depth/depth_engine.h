// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Where the queue-depth tests' transfers are made: an engine keeps Q
// transfers in flight in each of T threads on an open file for a warm-up and
// a timed interval, and gives back what completed in the interval. Two real
// engines: io_uring (liburing), and where the kernel refuses io_uring, T×Q
// threads that issue one pread/pwrite at a time. Tests put a fake in their
// place for the run's logic.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/depth/latency_histogram.h"
#include "engine/platform/error_number.h"
#include "engine/run/test_table.h"

namespace velmora {

// What a job does with the data of its transfers, where that matters: a
// write's buffer is filled just before the transfer is issued, a read's is
// looked at as soon as the transfer has ended, before its slot is issued
// again. Called on the engine's workers, several at once where the job has
// several.
class DepthTransferHook {
public:
    virtual ~DepthTransferHook() = default;
    virtual void beforeWrite(unsigned char* buffer, uint64_t offsetBytes, uint32_t countBytes) = 0;
    // result: the bytes the system transferred, or -errno.
    virtual void transferEnded(const unsigned char* buffer, bool read, uint64_t offsetBytes,
                               int64_t result) = 0;
};

enum class DepthEngineChoice {
    Automatic,  // io_uring where the kernel allows it, else threads
    IoUring,
    Threads,
};

// One test's transfers.
struct DepthJob {
    int fd = -1;                  // opened for reading and writing
    uint64_t fileBytes = 0;       // offsets stay below this
    DepthSpec spec;               // block size, pattern, direction, Q, T
    uint32_t mixReadPercent = 0;  // Mix: the share of reads
    uint64_t seed = 0;            // offsets and Mix's choices
    // Sequential: the block of each thread's slice the first transfer goes
    // to, so a write made in parts goes on where the last part ended.
    uint64_t startBlock = 0;
    // Sequential, one thread: issuing stops once the slice's cursor reaches
    // this block (a few transfers already asked for may still go); 0: the
    // time alone ends the job.
    uint64_t blockLimit = 0;
    uint64_t warmupNs = 0;    // uncounted
    uint64_t durationNs = 0;  // timed
    // threads × queueDepth × blockBytes, page-aligned: slot s of thread t
    // transfers from and into buffer + (t × queueDepth + s) × blockBytes.
    unsigned char* buffer = nullptr;
    const std::atomic<bool>* cancel = nullptr;  // stops issuing; what is in flight completes
    DepthTransferHook* hook = nullptr;          // none: the buffers' data does not matter
};

// What completed within the timed interval, and how the test went.
struct DepthMeasurement {
    uint64_t transfers = 0;
    uint64_t bytes = 0;
    uint64_t readTransfers = 0;
    uint64_t elapsedNs = 0;  // the timed interval (shorter when cancelled)
    // From the timed interval's start until the last transfer completed, the
    // ones in flight at its end included.
    uint64_t drainedNs = 0;
    LatencyHistogram latency;  // completion latency of the counted transfers, ns
    // Every transfer issued and every one completed, warm-up included: equal
    // once Measure has returned, so nothing is in flight when the file goes.
    uint64_t issued = 0;
    uint64_t completed = 0;
    bool cancelled = false;
    Errno error;            // the first failed transfer; it ends the test
    std::string operation;  // "read", "write" or what failed to set up
    uint64_t failedOffsetBytes = 0;
};

class DepthEngine {
public:
    virtual ~DepthEngine() = default;
    // "io_uring", "threads".
    virtual const char* name() const = 0;
    // Runs the job to its end, a failure or the cancel flag, and returns once
    // every transfer it issued has completed.
    virtual DepthMeasurement measure(const DepthJob& job) = 0;
};

// Makes the engine of a run; a test gives one of its own.
class DepthEngineFactory {
public:
    virtual ~DepthEngineFactory() = default;
    // nullptr with the reason when the engine cannot be had.
    virtual std::unique_ptr<DepthEngine> make(Errno* error) = 0;
};

// The real engines. Automatic takes io_uring unless creating a ring fails
// with ENOSYS or EPERM (a kernel without it, kernel.io_uring_disabled, a
// seccomp filter), and threads then; IoUring fails with the reason.
std::unique_ptr<DepthEngine> makeDepthEngine(DepthEngineChoice choice, Errno* error);

}  // namespace velmora
