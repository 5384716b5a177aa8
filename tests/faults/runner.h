// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The built headless runner as the fault tests start it: its path, its
// options for a child process, and reading its JSON output.

#include <optional>
#include <string>
#include <vector>

#include "json_reader.h"
#include "tests/support/child_process.h"

namespace velmora::faults {

using test::ChildOptions;
using test::ChildProcess;
using test::ChildResult;
using test::runCommand;

// ${VELMORA_BUILD_DIR}/cli/velmora-cli, else the one in this program's build tree.
std::string runnerPath();

// The runner with args, stderr on a pipe, as the test's own user.
ChildOptions runnerOptions(const std::vector<std::string>& args);

// Runs the runner to its end (limit: two minutes), extraEnv added to its environment.
ChildResult runRunner(const std::vector<std::string>& args,
                      const std::vector<std::string>& extraEnv = {});

// The JSON object the runner printed; nullopt (and the reason in *error) if none.
std::optional<test::json> runnerJson(const ChildResult& result, std::string* error);

// How a test of the runner's JSON went: its "tests" entry by short name.
const test::json* testEntry(const test::json& json, const std::string& name);

// How often part shows in text: a line in the runner's or slowfs's output.
size_t countOf(const std::string& text, const std::string& part);

}  // namespace velmora::faults
