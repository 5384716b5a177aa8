// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "runner.h"

#include "tests/support/built_path.h"

namespace velmora::faults {

std::string RunnerPath() { return test::BuiltPath("cli/velmora-cli"); }

ChildOptions RunnerOptions(const std::vector<std::string>& args)
{
    ChildOptions options;
    options.argv.push_back(RunnerPath());
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    return options;
}

ChildResult RunRunner(const std::vector<std::string>& args)
{
    ChildProcess child(RunnerOptions(args));
    return child.Wait(120);
}

std::optional<test::JsonValue> RunnerJson(const ChildResult& result, std::string* error)
{
    return test::ParseJson(result.out, error);
}

const test::JsonValue* TestEntry(const test::JsonValue& json, const std::string& name)
{
    for (const test::JsonValue& test : json["tests"].Array()) {
        if (test["test"].String() == name) return &test;
    }
    return nullptr;
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace velmora::faults
