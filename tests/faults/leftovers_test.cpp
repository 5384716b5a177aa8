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

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The work directories in root that are not in `known`.
std::vector<std::string> newWorkDirectories(const std::string& root,
                                            const std::vector<std::string>& known)
{
    std::vector<std::string> fresh;
    for (const std::string& name : namesStartingWith(root, "TRUSKEL.")) {
        if (std::find(known.begin(), known.end(), name) == known.end()) fresh.push_back(name);
    }
    return fresh;
}

// A runner of every test at 100 MB, its progress on a terminal.
ChildOptions longRun(const std::string& root)
{
    ChildOptions options = runnerOptions({"--drive", root, "--size", "100", "--tests", "all"});
    options.stderrOnTerminal = true;
    return options;
}

void makeDecoy(const std::string& path, const std::string& file, uid_t owner)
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
    ASSERT_TRUE(root.made());
    const std::string foreignDecoy = root.path() + "/TRUSKEL.0000D0D0";
    const std::string fileDecoy = root.path() + "/TRUSKEL.0000F11E";
    makeDecoy(foreignDecoy, "VELMORA.000", kNobody);
    makeDecoy(fileDecoy, "thesis.odt", ::geteuid());
    const TreeState decoys = TreeState::of(root.path());

    // The killed run.
    ChildProcess killed(longRun(root.path()));
    ASSERT_TRUE(killed.pumpUntil([&] { return contains(killed.err(), "Read (2/8)"); }, 120000))
        << killed.err();
    killed.signal(SIGKILL);
    EXPECT_EQ(killed.wait(60).killedBy, SIGKILL);
    const std::vector<std::string> decoyNames = {"TRUSKEL.0000D0D0", "TRUSKEL.0000F11E"};
    const std::vector<std::string> left = newWorkDirectories(root.path(), decoyNames);
    ASSERT_EQ(left.size(), 1u);
    const std::string leftover = root.path() + "/" + left[0];

    // A live run, in its write test while the others look.
    ChildProcess live(longRun(root.path()));
    ASSERT_TRUE(live.pumpUntil([&] { return contains(live.err(), "Read (2/8)"); }, 120000))
        << live.err();
    std::vector<std::string> known = decoyNames;
    known.push_back(left[0]);
    const std::vector<std::string> liveDirectories = newWorkDirectories(root.path(), known);
    ASSERT_EQ(liveDirectories.size(), 1u);
    const std::string liveDirectory = root.path() + "/" + liveDirectories[0];

    const ChildResult next = runRunner({"--drive", root.path(), "--size", "1", "--tests", "write"});
    EXPECT_EQ(next.exitStatus, 0) << next.err;
    EXPECT_TRUE(contains(next.err,
                         "velmora-cli: left by an earlier run: " + leftover + " (1 file, 100 MB)"))
        << next.err;
    EXPECT_FALSE(contains(next.err, liveDirectories[0])) << next.err;
    for (const std::string& decoy : decoyNames) EXPECT_FALSE(contains(next.err, decoy)) << next.err;

    const ChildResult removal = runRunner({"--remove-leftovers", "--drive", root.path()});
    EXPECT_EQ(removal.exitStatus, 0) << removal.err;
    EXPECT_EQ(removal.out, "removed " + leftover + " (1 file, 100 MB)\n");
    struct stat info {};
    EXPECT_NE(::lstat(leftover.c_str(), &info), 0);
    EXPECT_EQ(::lstat(liveDirectory.c_str(), &info), 0) << "the live run's directory was removed";

    live.signal(SIGINT);
    const ChildResult liveEnd = live.wait(120);
    EXPECT_EQ(liveEnd.exitStatus, 130) << liveEnd.err;
    EXPECT_EQ(treeDifference(decoys, TreeState::of(root.path())), "");
}

// vfat has no owners or modes of its own: the mount gives every file to the
// mounting user with one mode, so only the names can tell a run's files from
// a user's.
TEST(FaultLeftovers, OnVfatOnlyFilesNamedAsARunNamesThemAreRemoved)
{
    MountedFileSystem fs({FsKind::Vfat, kRoomyMiB, false});
    if (!fs.mounted()) GTEST_SKIP() << fs.name() << " not mounted: " << fs.why();
    const std::string userDirectory = fs.mountPoint() + "/TRUSKEL.0000F11E";
    const std::string leftover = fs.mountPoint() + "/TRUSKEL.0000BEEF";
    for (const std::string& directory : {userDirectory, leftover})
        ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0) << directory;
    std::ofstream(userDirectory + "/VELMORA.TXT") << "the user's own notes";
    std::ofstream(leftover + "/VELMORA.0000BEF0") << std::string(4096, 'x');
    std::ofstream(leftover + "/VELMORA.000") << std::string(2048, 'x');
    struct stat info {};
    ASSERT_EQ(::stat((userDirectory + "/VELMORA.TXT").c_str(), &info), 0);
    ASSERT_EQ(info.st_uid, ::geteuid()) << "the mount should show the file as ours";
    ASSERT_EQ(::stat(userDirectory.c_str(), &info), 0);
    if ((info.st_mode & 07777) != 0700)
        GTEST_SKIP() << fs.name() << " gives directories mode " << std::oct
                     << (info.st_mode & 07777);
    const TreeState userState = TreeState::of(userDirectory);

    const ChildResult removal = runRunner({"--remove-leftovers", "--drive", fs.mountPoint()});
    EXPECT_EQ(removal.exitStatus, 0) << removal.err;
    EXPECT_EQ(removal.out, "removed " + leftover + " (2 files, 6 KB)\n");
    EXPECT_TRUE(contains(removal.err, "velmora-cli: kept " + userDirectory +
                                          ": it holds VELMORA.TXT, which no run makes\n"))
        << removal.err;
    EXPECT_NE(::lstat(leftover.c_str(), &info), 0);
    EXPECT_EQ(treeDifference(userState, TreeState::of(userDirectory)), "");
}

}  // namespace
}  // namespace velmora::faults
