// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Every file of the source tree says its licence and copyright, in its own
// header or, where its format has no comments, in .reuse/dep5.
//
// reuse leaves out what .gitignore names only when it finds the tree in git;
// a tree from a tarball, or on a machine without git, would have its build
// directories linted. The test therefore lints a copy of the tree without
// what .gitignore names, which is the same check either way.

#include <fnmatch.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_command.h"
#include "tests/support/scratch_dir.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// A line of .gitignore as this tree writes them: a glob, anchored at the top
// with a leading "/", for directories only with a trailing "/".
struct IgnoreRule {
    std::string glob;
    bool topOnly = false;
    bool directoryOnly = false;
};

std::vector<IgnoreRule> readIgnoreRules(const fs::path& file)
{
    std::vector<IgnoreRule> rules;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        IgnoreRule rule;
        if (line.front() == '/') {
            rule.topOnly = true;
            line.erase(0, 1);
        }
        if (!line.empty() && line.back() == '/') {
            rule.directoryOnly = true;
            line.pop_back();
        }
        rule.glob = line;
        rules.push_back(rule);
    }
    return rules;
}

bool ignored(const std::vector<IgnoreRule>& rules, const fs::directory_entry& entry, bool atTop)
{
    const std::string name = entry.path().filename().string();
    if (name == ".git") return true;
    for (const IgnoreRule& rule : rules) {
        if (rule.topOnly && !atTop) continue;
        if (rule.directoryOnly && !entry.is_directory()) continue;
        if (::fnmatch(rule.glob.c_str(), name.c_str(), 0) == 0) return true;
    }
    return false;
}

// Copies the source tree into target, leaving out what .gitignore names.
void copySourceTree(const fs::path& source, const fs::path& target)
{
    const std::vector<IgnoreRule> rules = readIgnoreRules(source / ".gitignore");
    for (auto it = fs::recursive_directory_iterator(source);
         it != fs::recursive_directory_iterator(); ++it) {
        if (ignored(rules, *it, it.depth() == 0)) {
            it.disable_recursion_pending();
            continue;
        }
        const fs::path copy = target / fs::relative(it->path(), source);
        if (it->is_symlink()) fs::copy_symlink(it->path(), copy);
        else if (it->is_directory()) fs::create_directory(copy);
        else fs::copy_file(it->path(), copy);
    }
}

CommandResult lintOf(const std::string& root)
{
    return runCommand({"reuse", "--root", root, "lint"});
}

TEST(Licence, EveryFileOfTheSourceTreeCarriesItsLicence)
{
    ScratchDir tree;
    ASSERT_TRUE(tree.made());
    copySourceTree(VELMORA_SOURCE_DIR, tree.path());
    const CommandResult lint = lintOf(tree.path());
    EXPECT_EQ(lint.exitStatus, 0) << lint.output;
}

// The copy keeps what the lint must see: a new file without a header fails it.
TEST(Licence, AFileWithoutItsLicenceFailsTheLint)
{
    ScratchDir tree;
    ASSERT_TRUE(tree.made());
    copySourceTree(VELMORA_SOURCE_DIR, tree.path());
    std::ofstream(tree.path() + "/engine/unlicensed.cpp") << "int unlicensed;\n";
    const CommandResult lint = lintOf(tree.path());
    EXPECT_NE(lint.exitStatus, 0);
    EXPECT_NE(lint.output.find("engine/unlicensed.cpp"), std::string::npos) << lint.output;
}

}  // namespace
}  // namespace velmora::test
