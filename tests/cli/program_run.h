// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Runs the built velmora-cli as a child process with its output captured,
// optionally sending it a signal once a condition on the file system holds.

#include <functional>
#include <string>
#include <vector>

namespace velmora::test {

struct ProgramResult {
    int exitStatus = -1;  // -1 when the child did not exit normally
    int killedBy = 0;     // the signal that ended it, if any
    std::string out;
    std::string err;
};

struct SignalPlan {
    int signal = 0;               // 0: send none
    std::function<bool()> ready;  // polled while the output is read; the signal follows
    int delayAfterReadyMs = 0;
};

// ${VELMORA_BUILD_DIR}/cli/velmora-cli, or the one beside this test program's
// build tree when the variable is not set.
std::string cliProgramPath();

// Runs the program with args (stdin from /dev/null). A child still running
// after `limitSeconds` is killed (and the result shows killedBy SIGKILL).
ProgramResult runProgram(const std::vector<std::string>& args, const SignalPlan& plan = {},
                         int limitSeconds = 120);

}  // namespace velmora::test
