// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The tests' runs are not the user's: every test program, and what it
// starts, keeps no run in the history of the home it runs in, unless a test
// asks for a history of its own. What Qt keeps for the user (a file dialog's
// last folder, in QtProject.conf) goes into a config home of the program's
// own, removed when the program ends.

#include <stdlib.h>

#include "tests/support/scratch_dir.h"

namespace {

const bool kNoHistory = setenv("VELMORA_NO_HISTORY", "1", 0) == 0;

const velmora::test::ScratchDir kConfigHome;
const bool kOwnConfigHome =
    kConfigHome.made() && setenv("XDG_CONFIG_HOME", kConfigHome.path().c_str(), 1) == 0;

}  // namespace
