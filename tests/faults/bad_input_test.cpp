// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Bad and odd input to the runner, as a process: every refusal is a usage
// error or a clear message, never a crash, and nothing is made anywhere but
// in a work directory that is removed again.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "runner.h"
#include "tests/support/scratch_dir.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

constexpr int kUsage = 2;
constexpr int kCannotTest = 1;

struct BadCase {
    std::vector<std::string> args;  // "@" stands for the sandbox's path
    int exitStatus;
    std::string errPart;
};

class FaultBadInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sandbox.made());
        m_cwd = m_sandbox.path() + "/cwd";
        ASSERT_EQ(mkdir(m_cwd.c_str(), 0755), 0);
        std::ofstream(m_sandbox.path() + "/file") << "a file";
        ASSERT_EQ(symlink("missing", (m_sandbox.path() + "/dangling").c_str()), 0);
        ASSERT_EQ(symlink("file", (m_sandbox.path() + "/to-file").c_str()), 0);
    }

    // The args with "@" replaced by the sandbox's path.
    std::vector<std::string> resolved(const std::vector<std::string>& args) const
    {
        std::vector<std::string> resolved;
        for (const std::string& arg : args) {
            const size_t at = arg.find('@');
            resolved.push_back(at == std::string::npos
                                   ? arg
                                   : arg.substr(0, at) + m_sandbox.path() + arg.substr(at + 1));
        }
        return resolved;
    }

    ChildResult Run(const std::vector<std::string>& args) const
    {
        ChildOptions options = runnerOptions(resolved(args));
        options.workingDirectory = m_cwd;
        ChildProcess child(options);
        return child.wait(120);
    }

    const std::string& sandbox() const { return m_sandbox.path(); }
    std::string m_cwd;

private:
    test::ScratchDir m_sandbox;
};

TEST_F(FaultBadInput, RefusalsAreUsageErrorsOrClearMessagesAndMakeNothing)
{
    const std::string longName(300, 'n');
    std::string longPath = "@";
    while (longPath.size() < 5000) longPath += "/" + std::string(200, 'p');
    const BadCase cases[] = {
        {{"--tests", "bogus"}, kUsage, "--tests: unknown test list \"bogus\""},
        {{"--tests", ""}, kUsage, "--tests"},
        {{"--tests", "read,,write"}, kUsage, "--tests"},
        {{"--size", "0"}, kUsage, "--size must be one of"},
        {{"--size", "3"}, kUsage, "--size must be one of"},
        {{"--size", "2001"}, kUsage, "--size must be one of"},
        {{"--size", "4294967297"}, kUsage, "--size must be one of"},
        {{"--size", "-1"}, kUsage, "--size must be one of"},
        {{"--size", "1e2"}, kUsage, "--size must be one of"},
        {{"--size", "0x10"}, kUsage, "--size must be one of"},
        {{"--copy-size", "0"}, kUsage, "--copy-size must be one of"},
        {{"--copy-size", "41"}, kUsage, "--copy-size must be one of"},
        {{"--units", "bytes"}, kUsage, "--units must be ops or kbps"},
        {{"--json=yes"}, kUsage, "--json takes no value"},
        {{"--drive"}, kUsage, "--drive needs a value"},
        {{"--drive", ""}, kUsage, "--drive needs a directory"},
        // A name that is not there, shown escaped in the message.
        {{"--drive", "@/new\nline", "--size", "1"},
         kCannotTest,
         "/new\\012line as the drive: No such file"},
        {{"--drive", "@/tab\there", "--size", "1"},
         kCannotTest,
         "/tab\\011here as the drive: No such file"},
        {{"--drive", "@/del\x7f", "--size", "1"},
         kCannotTest,
         "/del\\177 as the drive: No such file"},
        {{"--", "--help"}, kUsage, "unknown option \"--\""},
        {{"-"}, kUsage, "unknown option \"-\""},
        {{"stray"}, kUsage, "unexpected argument \"stray\""},
        {{"--drive", "@/missing", "--size", "1"}, kCannotTest, ": No such file or directory"},
        {{"--drive", "@/file", "--size", "1"}, kCannotTest, ": Not a directory"},
        {{"--drive", "@/dangling", "--size", "1"}, kCannotTest, ": No such file or directory"},
        {{"--drive", "@/to-file", "--size", "1"}, kCannotTest, ": Not a directory"},
        {{"--drive", "/dev/null", "--size", "1"}, kCannotTest, ": Not a directory"},
        {{"--drive", "@/" + longName, "--size", "1"}, kCannotTest, ": File name too long"},
        {{"--drive", longPath, "--size", "1"}, kCannotTest, ": File name too long"},
        {{"--drive", "/proc/self", "--size", "1", "--tests", "write"},
         kCannotTest,
         "Cannot create the work directory in /proc/self: "},
    };
    const TreeState before = TreeState::of(sandbox());
    for (const BadCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ChildResult run = Run(c.args);
        EXPECT_EQ(run.killedBy, 0);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("velmora-cli: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Usage: velmora-cli") != std::string::npos, c.exitStatus == kUsage)
            << run.err;
    }
    EXPECT_EQ(treeDifference(before, TreeState::of(sandbox())), "");
}

// Paths that look odd but name a directory: the run works there and leaves
// it, the directories it passes through and the working directory as they were.
TEST_F(FaultBadInput, OddButValidDrivePathsWorkAndLeaveNothing)
{
    const struct {
        const char* made;   // the directory to make, relative to the sandbox
        std::string drive;  // how the runner is told it
    } cases[] = {
        {"blanks  and (parentheses)", "@/blanks  and (parentheses)"},
        {"invalid \xff\xfe utf-8", "@/invalid \xff\xfe utf-8"},
        {"trailing", "@/trailing/"},
        {"dots", "@/dots/../dots/."},
        {"cwd/relative dir", "relative dir"},
        {"target", "@/link-to-target"},
        {"-starts-with-dash", "@/-starts-with-dash"},
        {"new\nline and\ttab", "@/new\nline and\ttab"},
    };
    ASSERT_EQ(symlink("target", (sandbox() + "/link-to-target").c_str()), 0);
    for (const auto& c : cases) ASSERT_EQ(mkdir((sandbox() + "/" + c.made).c_str(), 0755), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made);
        const std::string dir = sandbox() + "/" + c.made;
        std::ofstream(dir + "/keep") << "kept";
        const TreeState before = TreeState::of(dir);
        const TreeState cwdBefore = TreeState::of(m_cwd);

        const ChildResult run = Run({"--drive", c.drive, "--size", "1", "--tests", "write"});
        EXPECT_EQ(run.killedBy, 0);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(treeDifference(before, TreeState::of(dir)), "");
        if (std::string(c.made).rfind("cwd/", 0) != 0) {
            EXPECT_EQ(treeDifference(cwdBefore, TreeState::of(m_cwd)), "");
        }
    }
}

// A mount point whose name holds a newline, an escape character and a
// backslash: the drive list shows it on one line, the characters written as
// the mount table writes them (the backslash too, so it cannot be read as one
// of them); the JSON keeps the name as it is, and given back to --drive it runs.
TEST_F(FaultBadInput, AMountPointWithControlCharactersIsListedEscapedOnOneLine)
{
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root (CI runs as root)";
    const std::string mountPoint = sandbox() + "/two\nlines\x1b[2J\\012";
    ASSERT_EQ(mkdir(mountPoint.c_str(), 0755), 0);
    ASSERT_EQ(test::runCommand({"mount", "-t", "tmpfs", "-o", "size=80m", "velmora-odd",
                                mountPoint})
                  .exitStatus,
              0);

    const ChildResult list = Run({"--list-drives"});
    const ChildResult json = Run({"--list-drives", "--json"});
    const ChildResult run = Run({"--drive", mountPoint, "--size", "1", "--tests", "write"});
    test::runCommand({"umount", mountPoint});

    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(list.exitStatus, 0) << list.err;
    const std::string shown = "  " + sandbox() + "/two\\012lines\\033[2J\\134012 (RAM Disk)\n";
    EXPECT_NE(list.out.find(shown), std::string::npos) << list.out;
    EXPECT_EQ(list.out.find('\x1b'), std::string::npos);
    std::string error;
    const auto object = test::parseJson(json.out, &error);
    ASSERT_TRUE(object) << error;
    bool listed = false;
    for (const auto& drive : object->at("drives"))
        listed |= drive.at("root").get<std::string>() == mountPoint;
    EXPECT_TRUE(listed) << json.out;
}

// A tmpfs mounted with an empty source (mount -t tmpfs "" DIR): the mount
// table shows two blanks in a row, and the drive's source is empty, not its
// options.
TEST_F(FaultBadInput, AMountWithAnEmptySourceKeepsItsSourceEmpty)
{
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root (CI runs as root)";
    const std::string mountPoint = sandbox() + "/blank-source";
    ASSERT_EQ(mkdir(mountPoint.c_str(), 0755), 0);
    ASSERT_EQ(
        test::runCommand({"mount", "-t", "tmpfs", "-o", "size=80m", "", mountPoint}).exitStatus, 0);
    const ChildResult json = Run({"--list-drives", "--json"});
    test::runCommand({"umount", mountPoint});

    ASSERT_EQ(json.exitStatus, 0) << json.err;
    std::string error;
    const auto object = test::parseJson(json.out, &error);
    ASSERT_TRUE(object) << error;
    const test::json* storage = nullptr;
    for (const auto& drive : object->at("drives"))
        if (drive.at("root").get<std::string>() == mountPoint) storage = &drive.at("storage");
    ASSERT_NE(storage, nullptr) << json.out;
    EXPECT_EQ(storage->at("fsType"), "tmpfs") << json.out;
    EXPECT_EQ(storage->at("mountSource"), "") << json.out;
}

}  // namespace
}  // namespace velmora::faults
