// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The four drive throughput tests on the work file. Each returns KB/s (1024
// bytes per second) and how the test went. The read tests first write a work
// file shorter than the test size up to that size, before their start tick,
// and measure no file shorter than that. A test ends at its first failure,
// reporting what it moved until then; a cancelled one at its next transfer.

#include <cstdint>

#include "engine/classic/bench_workspace.h"
#include "engine/run/test_fault.h"

namespace velmora {

inline constexpr uint32_t kSeqBlockBytes = 1u << 20;
inline constexpr uint32_t kRandomBlockBytes = 1u << 16;
inline constexpr int32_t kMinTimedMs = 500;

struct DriveTestResult {
    uint64_t kbPerSec = 0;
    uint64_t bytes = 0;  // bytes the system reported moved
    uint32_t passes = 0;
    int32_t elapsedMs = 0;  // the interval the figure divides by, less the + 1
    bool cacheBypassed = true;
    TestFault fault;
};

// ((total × 1000) ÷ (elapsed + 1)) >> 10, elapsed + 1 formed in 32 bits.
uint64_t kbPerSec(uint64_t totalBytes, int32_t elapsedMs);

DriveTestResult seqWriteTest(BenchWorkspace& ws, uint32_t sizeMb);
DriveTestResult seqReadTest(BenchWorkspace& ws, uint32_t sizeMb);
DriveTestResult randomReadTest(BenchWorkspace& ws, uint32_t sizeMb);
DriveTestResult randomWriteTest(BenchWorkspace& ws, uint32_t sizeMb);

}  // namespace velmora
