// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// What a run that could not clean up leaves: a runner killed with SIGKILL
// during its write test leaves its work directory; the next run names it and
// --remove-leftovers removes it, while a live run's work directory, a
// look-alike of another user and a look-alike holding a foreign file stay
// exactly as they are. On a vfat stick, where every file shows as the
// mounting user's with mode 0700, a user's VELMORA.TXT in a directory named
// like a work directory stays too.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "mounted_fs.h"
#include "runner.h"
#include "tests/support/scratch_dir.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

constexpr uid_t kNobody = 65534;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The work directories in root that are not in `known`.
std::vector<std::string> NewWorkDirectories(const std::string& root, const std::vector<std::string>& known)
{
    std::vector<std::string> fresh;
    for (const std::string& name : NamesStartingWith(root, "TRUSKEL.")) {
        if (std::find(known.begin(), known.end(), name) == known.end()) fresh.push_back(name);
    }
    return fresh;
}

// A runner of every test at 100 MB, its progress on a terminal.
ChildOptions LongRun(const std::string& root)
{
    ChildOptions options = RunnerOptions({"--drive", root, "--size", "100", "--tests", "all"});
    options.stderrOnTerminal = true;
    return options;
}

void MakeDecoy(const std::string& path, const std::string& file, uid_t owner)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    std::ofstream(path + "/" + file) << "not the runner's";
    ASSERT_EQ(::chown((path + "/" + file).c_str(), owner, owner), 0);
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
}

TEST(FaultLeftovers, AKilledRunsDirectoryIsNamedAndRemovedAndNothingElseIsTouched)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a decoy of another user needs root (CI runs as root)";
    test::ScratchDir root;
    ASSERT_TRUE(root.Made());
    const std::string foreignDecoy = root.Path() + "/TRUSKEL.0000D0D0";
    const std::string fileDecoy = root.Path() + "/TRUSKEL.0000F11E";
    MakeDecoy(foreignDecoy, "VELMORA.000", kNobody);
    MakeDecoy(fileDecoy, "thesis.odt", ::geteuid());
    const TreeState decoys = TreeState::Of(root.Path());

    // The killed run.
    ChildProcess killed(LongRun(root.Path()));
    ASSERT_TRUE(killed.PumpUntil([&] { return Contains(killed.Err(), "Read (2/8)"); }, 120000)) << killed.Err();
    killed.Signal(SIGKILL);
    EXPECT_EQ(killed.Wait(60).killedBy, SIGKILL);
    const std::vector<std::string> decoyNames = {"TRUSKEL.0000D0D0", "TRUSKEL.0000F11E"};
    const std::vector<std::string> left = NewWorkDirectories(root.Path(), decoyNames);
    ASSERT_EQ(left.size(), 1u);
    const std::string leftover = root.Path() + "/" + left[0];

    // A live run, in its write test while the others look.
    ChildProcess live(LongRun(root.Path()));
    ASSERT_TRUE(live.PumpUntil([&] { return Contains(live.Err(), "Read (2/8)"); }, 120000)) << live.Err();
    std::vector<std::string> known = decoyNames;
    known.push_back(left[0]);
    const std::vector<std::string> liveDirectories = NewWorkDirectories(root.Path(), known);
    ASSERT_EQ(liveDirectories.size(), 1u);
    const std::string liveDirectory = root.Path() + "/" + liveDirectories[0];

    const ChildResult next = RunRunner({"--drive", root.Path(), "--size", "1", "--tests", "write"});
    EXPECT_EQ(next.exitStatus, 0) << next.err;
    EXPECT_TRUE(Contains(next.err, "velmora-cli: left by an earlier run: " + leftover + " (1 file, 100 MB)"))
        << next.err;
    EXPECT_FALSE(Contains(next.err, liveDirectories[0])) << next.err;
    for (const std::string& decoy : decoyNames) EXPECT_FALSE(Contains(next.err, decoy)) << next.err;

    const ChildResult removal = RunRunner({"--remove-leftovers", "--drive", root.Path()});
    EXPECT_EQ(removal.exitStatus, 0) << removal.err;
    EXPECT_EQ(removal.out, "removed " + leftover + " (1 file, 100 MB)\n");
    struct stat info {};
    EXPECT_NE(::lstat(leftover.c_str(), &info), 0);
    EXPECT_EQ(::lstat(liveDirectory.c_str(), &info), 0) << "the live run's directory was removed";

    live.Signal(SIGINT);
    const ChildResult liveEnd = live.Wait(120);
    EXPECT_EQ(liveEnd.exitStatus, 130) << liveEnd.err;
    EXPECT_EQ(TreeDifference(decoys, TreeState::Of(root.Path())), "");
}

// vfat has no owners or modes of its own: the mount gives every file to the
// mounting user with one mode, so only the names can tell a run's files from
// a user's.
TEST(FaultLeftovers, OnVfatOnlyFilesNamedAsARunNamesThemAreRemoved)
{
    MountedFileSystem fs({FsKind::Vfat, kRoomyMiB, false});
    if (!fs.Mounted()) GTEST_SKIP() << fs.Name() << " not mounted: " << fs.Why();
    const std::string userDirectory = fs.MountPoint() + "/TRUSKEL.0000F11E";
    const std::string leftover = fs.MountPoint() + "/TRUSKEL.0000BEEF";
    for (const std::string& directory : {userDirectory, leftover})
        ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0) << directory;
    std::ofstream(userDirectory + "/VELMORA.TXT") << "the user's own notes";
    std::ofstream(leftover + "/VELMORA.0000BEF0") << std::string(4096, 'x');
    std::ofstream(leftover + "/VELMORA.000") << std::string(2048, 'x');
    struct stat info {};
    ASSERT_EQ(::stat((userDirectory + "/VELMORA.TXT").c_str(), &info), 0);
    ASSERT_EQ(info.st_uid, ::geteuid()) << "the mount should show the file as ours";
    ASSERT_EQ(::stat(userDirectory.c_str(), &info), 0);
    if ((info.st_mode & 07777) != 0700) GTEST_SKIP() << fs.Name() << " gives directories mode " << std::oct << (info.st_mode & 07777);
    const TreeState userState = TreeState::Of(userDirectory);

    const ChildResult removal = RunRunner({"--remove-leftovers", "--drive", fs.MountPoint()});
    EXPECT_EQ(removal.exitStatus, 0) << removal.err;
    EXPECT_EQ(removal.out, "removed " + leftover + " (2 files, 6 KB)\n");
    EXPECT_TRUE(Contains(removal.err, "velmora-cli: kept " + userDirectory +
                                          ": it holds VELMORA.TXT, which no run makes\n"))
        << removal.err;
    EXPECT_NE(::lstat(leftover.c_str(), &info), 0);
    EXPECT_EQ(TreeDifference(userState, TreeState::Of(userDirectory)), "");
}

}  // namespace
}  // namespace velmora::faults
