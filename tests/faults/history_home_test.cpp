// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The history on a home that cannot take it: a run says why once and keeps
// its report and exit status.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "mounted_fs.h"
#include "runner.h"
#include "tests/support/child_process.h"

namespace velmora::faults {
namespace {

using test::ChildOptions;
using test::ChildProcess;
using test::ChildResult;

// Yields an empty string when the file cannot be opened, so a database missing both before and
// after a run compares equal.
std::string bytesOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Both tests rely on the size given here: 10 is what later appears as "Drive Size 10MB" in a
// report. The home is passed through XDG_DATA_HOME, so the history lands on the file system under
// test while the measured drive stays elsewhere.
ChildResult classicRunWithHome(const std::string& home, const std::string& drive)
{
    ChildOptions options = runnerOptions({"--drive", drive, "--size", "10", "--tests", "read"});
    options.extraEnv = {"XDG_DATA_HOME=" + home, "VELMORA_NO_HISTORY=0"};
    return ChildProcess(options).wait(120);
}

TEST(FaultHistoryHome, AReadOnlyOrFullHomeKeepsTheRunsReport)
{
    struct Case {
        const char* what;
        bool keptBefore;  // a run already kept before the home turns bad
        // A plain function pointer, so the lambdas below can capture nothing and get the mount
        // point as their argument. They return void because ASSERT_EQ needs that.
        void (*spoil)(const std::string& home);
        // Part of the expected message; "ead-only" matches both "Read-only" and "read-only".
        const char* says;
    };
    const Case cases[] = {
        {"read-only with a history", true,
         [](const std::string& home) {
             ASSERT_EQ(test::runCommand({"mount", "-o", "remount,ro", home}).exitStatus, 0);
         },
         "ead-only"},
        {"read-only without one", false,
         [](const std::string& home) {
             ASSERT_EQ(test::runCommand({"mount", "-o", "remount,ro", home}).exitStatus, 0);
         },
         "ead-only"},
        {"full with a history", true, [](const std::string& home) { fillFileSystem(home); },
         "No space left"},
        {"full without one", false, [](const std::string& home) { fillFileSystem(home); }, "full"},
    };
    test::ScratchDir drive;
    ASSERT_TRUE(drive.made());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Mounted anew for each case, since a home made read-only or full would spoil the next
        // one. A failed mount skips the whole test, not just this case.
        MountedFileSystem home({FsKind::Tmpfs, 1});
        if (!home.mounted()) GTEST_SKIP() << home.why();
        const std::string database = home.mountPoint() + "/velmora/results.sqlite3";
        if (c.keptBefore) {
            ASSERT_EQ(classicRunWithHome(home.mountPoint(), drive.path()).exitStatus, 0);
        }
        // Taken after the run that may be kept and before the home is spoiled, so the comparison
        // below covers both the spoiling and the second run. Without an earlier run it is normally
        // empty, and a database with any content then fails the check.
        const std::string before = bytesOf(database);
        c.spoil(home.mountPoint());

        const ChildResult run = classicRunWithHome(home.mountPoint(), drive.path());
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_NE(run.out.find("Drive Size 10MB"), std::string::npos) << run.out;
        EXPECT_EQ(countOf(run.err, "velmora-cli: "), 1u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(bytesOf(database), before);
        // The drive is shared by the cases, so each run must have removed its own files from it.
        EXPECT_TRUE(std::filesystem::is_empty(drive.path()));
    }
}

// A history that can be read but not written is listed and shown, with one
// line saying why runs cannot be kept in it.
TEST(FaultHistoryHome, AReadOnlyHistoryIsListedAndShown)
{
    test::ScratchDir drive;
    ASSERT_TRUE(drive.made());
    MountedFileSystem home({FsKind::Tmpfs, 1});
    if (!home.mounted()) GTEST_SKIP() << home.why();
    // This first run on a fresh home is the entry that "#1" and --show 1 refer to below, so it
    // must succeed before the remount.
    ASSERT_EQ(classicRunWithHome(home.mountPoint(), drive.path()).exitStatus, 0);
    ASSERT_EQ(test::runCommand({"mount", "-o", "remount,ro", home.mountPoint()}).exitStatus, 0);

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--history"}, {"--show", "1"}}) {
        SCOPED_TRACE(args.front());
        ChildOptions options = runnerOptions(args);
        options.extraEnv = {"XDG_DATA_HOME=" + home.mountPoint(), "VELMORA_NO_HISTORY=0"};
        const ChildResult listed = ChildProcess(options).wait(30);
        EXPECT_EQ(listed.exitStatus, 0) << listed.err;
        // The list is recognised by its entry number, the shown run by its report text.
        EXPECT_NE(listed.out.find(args.front() == "--history" ? "#1" : "Drive Size 10MB"),
                  std::string::npos)
            << listed.out;
        EXPECT_EQ(countOf(listed.err, "velmora-cli: "), 1u) << listed.err;
        EXPECT_NE(listed.err.find("runs cannot be kept in"), std::string::npos) << listed.err;
        EXPECT_NE(listed.err.find("ead-only"), std::string::npos) << listed.err;
    }
}

}  // namespace
}  // namespace velmora::faults
