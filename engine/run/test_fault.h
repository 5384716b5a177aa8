// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// How a test went wrong, for the run to tell: every kind's tests report
// their first failure this way.

#include <cstdint>
#include <string>

#include "engine/platform/error_number.h"

namespace velmora {

// The first thing that went wrong in a test, in the system's words.
struct TestFault {
    std::string operation;  // "open", "write", "create the first copy source", ...
    std::string path;
    Errno error;
    bool happened() const { return !error.ok() || !operation.empty(); }
};

}  // namespace velmora
