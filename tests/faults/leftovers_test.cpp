// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// What a run that could not clean up leaves: a runner killed with SIGKILL
// during its write test leaves its work directory; the next run names it and
// --remove-leftovers removes it, while a live run's work directory, a
// look-alike of another user and a look-alike holding a foreign file stay
// exactly as they are.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

}  // namespace
}  // namespace velmora::faults
