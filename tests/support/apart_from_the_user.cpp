// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The tests' runs are not the user's: every test program, and what it
// starts, keeps no run in the history of the home it runs in, unless a test
// asks for a history of its own.

#include <cstdlib>

namespace {

const bool kNoHistory = setenv("VELMORA_NO_HISTORY", "1", 0) == 0;

}  // namespace
