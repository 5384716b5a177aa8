// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "runner.h"

#include <cstdlib>
#include <filesystem>

namespace velmora::faults {

std::string RunnerPath()
{
    if (const char* buildDir = std::getenv("VELMORA_BUILD_DIR"); buildDir && *buildDir)
        return std::string(buildDir) + "/cli/velmora-cli";
    // This program is <build>/tests/faults/<name>.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path().parent_path() / "cli" / "velmora-cli").string();
}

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
