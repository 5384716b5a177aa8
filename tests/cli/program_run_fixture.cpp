// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "program_run.h"

#include "tests/support/built_path.h"
#include "tests/support/child_process.h"

namespace velmora::test {

std::string cliProgramPath()
{
    return builtPath("cli/velmora-cli");
}

ProgramResult runProgram(const std::vector<std::string>& args, const SignalPlan& plan,
                         int limitSeconds)
{
    ChildOptions options;
    options.argv.push_back(cliProgramPath());
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    ChildProcess child(std::move(options));
    if (!child.started()) return {};

    // The signal follows the plan's condition (and its delay) unless the
    // program has ended first.
    if (plan.signal != 0 &&
        child.pumpUntil([&] { return !plan.ready || plan.ready(); }, limitSeconds * 1000)) {
        child.pumpUntil([] { return false; }, plan.delayAfterReadyMs);
        if (!child.outputClosed()) child.signal(plan.signal);
    }
    ChildResult done = child.wait(limitSeconds);
    return ProgramResult{done.exitStatus, done.killedBy, std::move(done.out), std::move(done.err)};
}

}  // namespace velmora::test
