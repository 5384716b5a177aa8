// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The built headless runner as the fault tests start it: its path, its
// options for a child process, and reading its JSON output.

#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "json_reader.h"

namespace velmora::faults {

using test::ChildOptions;
using test::ChildProcess;
using test::ChildResult;
using test::RunCommand;

// ${VELMORA_BUILD_DIR}/cli/velmora-cli, else the one in this program's build tree.
std::string RunnerPath();

// The runner with args, stderr on a pipe, as the test's own user.
ChildOptions RunnerOptions(const std::vector<std::string>& args);

// Runs the runner to its end (limit: two minutes).
ChildResult RunRunner(const std::vector<std::string>& args);

// The JSON object the runner printed; nullopt (and the reason in *error) if none.
std::optional<test::JsonValue> RunnerJson(const ChildResult& result, std::string* error);

// How a test of the runner's JSON went: its "tests" entry by short name.
const test::JsonValue* TestEntry(const test::JsonValue& json, const std::string& name);

// How often part shows in text: a line in the runner's or slowfs's output.
size_t CountOf(const std::string& text, const std::string& part);

}  // namespace velmora::faults
