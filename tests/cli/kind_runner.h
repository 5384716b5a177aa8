// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner in the test's own process, for a kind the test registers: runs
// on a scratch drive, kept in a scratch history.

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli_dirs.h"

namespace velmora::test {

struct KindRunner {
    KindRunner(std::string profile, FileOps& files, TickSource& tick)
        : profile(std::move(profile)), context(out, err, files, tick)
    {
        context.historyPath = history.path() + "/results.sqlite3";
    }

    // The runner with these arguments; its exit status, its output in out and err.
    int run(const std::vector<std::string>& args)
    {
        out.str("");
        err.str("");
        return runCli(args, context);
    }
    // A run of the kind on the drive.
    int runKind(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--profile", profile, "--drive", drive.path()});
        return run(args);
    }

    const std::string profile;
    CliTempDir drive;
    CliTempDir history;
    std::ostringstream out, err;
    CliContext context;
};

}  // namespace velmora::test
