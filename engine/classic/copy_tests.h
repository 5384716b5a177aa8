// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The timed copy-and-delete test on small files in the work directory.

#include <cstdint>
#include <string>

#include "engine/classic/bench_workspace.h"
#include "engine/run/test_fault.h"

namespace velmora {

struct CopyResult {
    uint32_t operations = 0;  // scaled to the nominal duration
    uint32_t kbPerSec = 0;
    // Extras for the run's report, not part of the figures.
    uint32_t copies = 0;
    int32_t elapsedMs = 0;
    bool cacheBypassed = true;
    TestFault fault;
};

// Copies VELMORA.000 to VELMORA.001, deletes the source, copies the copy on,
// until `seconds` have passed. A failed copy ends the cycles; only successful
// deletions count; the figures divide by the time actually spent. A test with
// no successful copy reports (0, 0). The work directory is left as it was
// unless a deletion fails (or the workspace is cancelled mid-copy, in which
// case the current files are still deleted). A name that is already taken
// ends the test and is left alone: nothing the test did not make is emptied,
// written or deleted.
CopyResult copyTest(BenchWorkspace& ws, uint32_t fileBytes, uint32_t seconds);

// One copy: read the whole source in one transfer, write it in one, flush the
// destination. Both ends are opened unbuffered; the destination must be a new
// file (O_EXCL), and a copy that fails after making it deletes it again.
// *cacheBypassed is cleared when either end fell back to buffered transfers.
// The error is the failed step's; when fault is given, the first failure is
// recorded there with its operation and path (an earlier one is kept).
Errno copyOneFile(BenchWorkspace& ws, const std::string& source, const std::string& destination,
                  void* buffer, uint32_t fileBytes, bool* cacheBypassed = nullptr,
                  TestFault* fault = nullptr);

// "<dir>/VELMORA.%03d": VELMORA.000, VELMORA.001, ..., VELMORA.999, VELMORA.1000.
std::string copyFileName(const std::string& workDirectory, uint32_t fileNumber);

// ((fileNumber × (2 × fileBytes)) × 1000 ÷ elapsed) >> 10; 2 × fileBytes is
// formed in 32 bits, the rest in unsigned 64 bits; the low 32 bits are kept.
uint32_t copyKbPerSec(uint32_t fileNumber, uint32_t fileBytes, int32_t elapsedMs);
// ((operationCount × seconds) × 1000) ÷ elapsed in unsigned 64 bits, low 32 bits.
uint32_t scaledOperations(uint32_t operationCount, uint32_t seconds, int32_t elapsedMs);

}  // namespace velmora
