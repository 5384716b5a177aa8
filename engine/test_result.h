// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What one test reports besides its figure: how it went, for the run to show.

#include <cstdint>
#include <string>

#include "engine/error_number.h"

namespace velmora {

// The first thing that went wrong in a test, in the system's words.
struct TestFault {
    std::string operation;  // "open", "write", "create the first copy source", ...
    std::string path;
    Errno error;
    bool happened() const { return !error.ok() || !operation.empty(); }
};

struct DriveTestResult {
    uint64_t kbPerSec = 0;
    uint64_t bytes = 0;       // bytes the system reported moved
    uint32_t passes = 0;
    int32_t elapsedMs = 0;    // the interval the figure divides by, less the + 1
    bool cacheBypassed = true;
    TestFault fault;
};

}  // namespace velmora
