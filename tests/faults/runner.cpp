// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "runner.h"

#include "tests/support/built_path.h"

namespace velmora::faults {

// Prepares the runner as a child process, runs it, and picks results out of what it printed.
// runRunner builds on runnerOptions, so a caller that must signal the child midway takes the
// options and starts it itself.
std::string runnerPath()
{
    return test::builtPath("cli/velmora-cli");
}

ChildOptions runnerOptions(const std::vector<std::string>& args)
{
    ChildOptions options;
    options.argv.push_back(runnerPath());
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.extraEnv = {"VELMORA_NO_HISTORY=1"};  // the fault suite's runs are not the user's
    return options;
}

ChildResult runRunner(const std::vector<std::string>& args,
                      const std::vector<std::string>& extraEnv)
{
    ChildOptions options = runnerOptions(args);
    // Appended rather than assigned, so the entry runnerOptions put there stays.
    options.extraEnv.insert(options.extraEnv.end(), extraEnv.begin(), extraEnv.end());
    ChildProcess child(std::move(options));
    return child.wait(120);
}

std::optional<test::json> runnerJson(const ChildResult& result, std::string* error)
{
    return test::parseJson(result.out, error);
}

// The first match counts. The pointer leads into json and is good only as long as json lives.
const test::json* testEntry(const test::json& json, const std::string& name)
{
    for (const test::json& test : json.at("tests")) {
        if (test.at("test").get<std::string>() == name) return &test;
    }
    return nullptr;
}

size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Moves on by one character, so overlapping matches count: "aa" shows twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace velmora::faults
