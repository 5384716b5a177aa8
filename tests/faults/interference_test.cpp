// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Other processes in the runner's way: its work directory removed in the
// middle of a copy test, decoys and planted links where it chooses names or
// makes files, and other runners on the same drive at the same moment.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/platform/platform_file.h"
#include "engine/platform/tick_source.h"
#include "mounted_fs.h"
#include "runner.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/short_copies.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

using test::ScratchDir;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream(path) << content;
}

std::string hex8(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// The runner's work directory in a root that held none before; "" while there is none.
std::string workDirectoryIn(const std::string& root)
{
    const std::vector<std::string> names = namesStartingWith(root, "TRUSKEL.");
    return names.empty() ? "" : root + "/" + names.front();
}

// The highest copy file number now in dir (VELMORA.000, VELMORA.001, ...); -1 for none.
int highestCopyNumber(const std::string& dir)
{
    int highest = -1;
    for (const std::string& name : namesStartingWith(dir, "VELMORA.")) {
        const std::string digits = name.substr(8);
        if (digits.size() < 3 || digits.size() > 6 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        highest = std::max(highest, std::stoi(digits));
    }
    return highest;
}

// Symbolic links TRUSKEL.<tick> in root for every tick of the next
// `spanMs` milliseconds, so the runner must pass over them all to find a
// name. Half point at `target`, half at nothing.
void plantWorkDirectoryLinks(const std::string& root, const std::string& target, uint32_t spanMs)
{
    SystemTick tick;
    const uint32_t nowMs = tick.nowMs();
    for (uint32_t i = 0; i < spanMs; ++i) {
        const std::string link = root + "/TRUSKEL." + hex8(nowMs + i);
        const std::string to = i % 2 ? target : root + "/nothing-here";
        ASSERT_EQ(symlink(to.c_str(), link.c_str()), 0) << link;
    }
}

// The drive unmounted with umount -l in the middle of a run, during a timed
// read and during a copy test: the run goes on on the file system it has open
// and removes its work file, its copy files and its work directory from it
// through the directory it has held since its making; the drive, mounted
// again, holds nothing of the run's, and no run says its directory was gone.
TEST(FaultInterference, ADriveLazilyUnmountedDuringARunKeepsNothingOfIt)
{
    const struct {
        const char* what;
        std::vector<std::string> args;
        bool (*begun)(const std::string& root);
        int exitStatus;  // the copy test ends when it cannot open its next copy
        const char* says;
    } cases[] = {
        {"a timed read",
         {"--profile", "depth", "--size", "20", "--seconds", "3", "--warmup", "0", "--depth-tests",
          "seq1m-q8t1-read"},
         // Filled to its size: the run has its work file open.
         [](const std::string& root) {
             const std::string workDir = workDirectoryIn(root);
             if (workDir.empty()) return false;
             for (const std::string& name : namesStartingWith(workDir, "VELMORA.")) {
                 struct stat info {};
                 if (::stat((workDir + "/" + name).c_str(), &info) == 0 && info.st_size >= 20 << 20)
                     return true;
             }
             return false;
         },
         0,
         ""},
        {"a copy test",
         {"--tests", "2k"},
         [](const std::string& root) {
             const std::string workDir = workDirectoryIn(root);
             return !workDir.empty() && highestCopyNumber(workDir) >= 2;
         },
         1,
         "velmora-cli: 2K: cannot open "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MountedFileSystem fs({FsKind::Ext4});
        if (!fs.mounted()) GTEST_SKIP() << fs.why();
        const TreeState before = TreeState::of(fs.mountPoint());
        std::vector<std::string> args = {"--drive", fs.mountPoint()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ChildProcess runner(runnerOptions(args));
        ASSERT_TRUE(runner.pumpUntil([&] { return c.begun(fs.mountPoint()); }, 60000))
            << runner.err();
        ASSERT_EQ(runCommand({"umount", "-l", fs.mountPoint()}).exitStatus, 0);
        const ChildResult result = runner.wait(120);
        EXPECT_EQ(result.killedBy, 0);
        EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
        EXPECT_TRUE(contains(result.err, c.says)) << result.err;
        EXPECT_FALSE(contains(result.err, "was gone")) << result.err;
        EXPECT_FALSE(contains(result.err, "left on the drive")) << result.err;

        // The image's loop device, mounted again where it was.
        const ChildResult loop = runCommand({"losetup", "-j", fs.image()});
        const std::string device = loop.out.substr(0, loop.out.find(':'));
        ASSERT_EQ(runCommand({"mount", device, fs.mountPoint()}).exitStatus, 0) << loop.out;
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
}

TEST(FaultInterference, WorkDirectoryRemovedDuringACopyTestEndsThatTestWithAMessage)
{
    ScratchDir root;
    ASSERT_TRUE(root.made());
    const TreeState before = TreeState::of(root.path());

    ChildProcess runner(runnerOptions({"--drive", root.path(), "--tests", "2k,32k"}));
    std::string workDir;
    ASSERT_TRUE(runner.pumpUntil(
        [&] {
            if (workDir.empty()) workDir = workDirectoryIn(root.path());
            return !workDir.empty() && highestCopyNumber(workDir) >= 2;
        },
        60000))
        << runner.err();
    // Another program takes it away at once, however busy the copies keep it
    // (rm -rf alone loses the race while new copies keep appearing), and
    // removes what it took once the runner has ended.
    const std::string takenAway = root.path() + "/taken-away";
    runCommand({"mv", workDir, takenAway});
    EXPECT_FALSE(std::filesystem::exists(workDir));

    const ChildResult result = runner.wait(120);
    runCommand({"rm", "-rf", takenAway});
    EXPECT_EQ(result.killedBy, 0);
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_TRUE(contains(result.err, "velmora-cli: 2K: cannot ")) << result.err;
    EXPECT_TRUE(contains(result.err, workDir + "/VELMORA.")) << result.err;
    EXPECT_TRUE(contains(result.err, ": No such file or directory")) << result.err;
    EXPECT_TRUE(contains(result.err, "velmora-cli: The work directory " + workDir +
                                         " was gone at the end of the run"))
        << result.err;
    EXPECT_FALSE(contains(result.err, "left on the drive")) << result.err;
    EXPECT_EQ(treeDifference(before, TreeState::of(root.path())), "");
}

// Files and directories with the runner's own name patterns, and links where
// it would choose its work directory's name: not one is opened, changed or
// removed, nor anything they point at.
TEST(FaultInterference, DecoysAndPlantedLinksInTheRootAreLeftUntouched)
{
    ScratchDir scratch;
    ASSERT_TRUE(scratch.made());
    const std::string root = scratch.path() + "/root";
    const std::string victim = scratch.path() + "/victim";
    ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(victim.c_str(), 0755), 0);
    writeFile(victim + "/precious", "not the runner's");
    writeFile(root + "/TRUSKEL.00000000", "a file named like a work directory");
    ASSERT_EQ(mkdir((root + "/TRUSKEL.FFFFFFFF").c_str(), 0700), 0);
    writeFile(root + "/TRUSKEL.FFFFFFFF/VELMORA.000", "inside a decoy directory");
    writeFile(root + "/VELMORA.000", "a file named like a copy");
    writeFile(root + "/VELMORA.12345678", "a file named like a work file");
    ASSERT_EQ(mkdir((root + "/VELMORA.001").c_str(), 0755), 0);
    ASSERT_EQ(symlink((victim + "/precious").c_str(), (root + "/VELMORA.002").c_str()), 0);
    plantWorkDirectoryLinks(root, victim, 1500);
    const TreeState rootBefore = TreeState::of(root);
    const TreeState victimBefore = TreeState::of(victim);

    const ChildResult run = runRunner({"--drive", root, "--size", "1", "--tests", "write,read,2k"},
                                      {test::kShortCopies});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(treeDifference(rootBefore, TreeState::of(root)), "");
    EXPECT_EQ(treeDifference(victimBefore, TreeState::of(victim)), "");
}

struct PlantCase {
    const char* name;
    bool linkAtCopyName;  // else a regular file there, and a link at VELMORA.000
};

// During the 2K test, a file or link appears at the name of a copy still to
// come, and at VELMORA.000, the name the 32K test starts from. Each test ends
// at the planted name with a message; the planted entries and what they point
// at stay as they were, and so the work directory stays too.
TEST(FaultInterference, FilesPlantedInTheWorkDirectoryDuringARunAreLeftUntouched)
{
    for (const PlantCase c :
         {PlantCase{"link at a copy name", true}, PlantCase{"file at a copy name", false}}) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        ASSERT_TRUE(scratch.made());
        const std::string root = scratch.path() + "/root";
        const std::string victim = scratch.path() + "/victim";
        ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
        writeFile(victim, "not the runner's");

        ChildProcess runner(runnerOptions({"--drive", root, "--tests", "2k,32k"}));
        std::string workDir;
        ASSERT_TRUE(runner.pumpUntil(
            [&] {
                if (workDir.empty()) workDir = workDirectoryIn(root);
                return !workDir.empty() && highestCopyNumber(workDir) >= 2;
            },
            60000))
            << runner.err();
        char number[16];
        std::snprintf(number, sizeof number, "%03d", highestCopyNumber(workDir) + 100);
        const std::string copyName = workDir + "/VELMORA." + number;
        const std::string firstSource = workDir + "/VELMORA.000";
        const std::string& linkAt = c.linkAtCopyName ? copyName : firstSource;
        const std::string& fileAt = c.linkAtCopyName ? firstSource : copyName;
        ASSERT_EQ(symlink(victim.c_str(), linkAt.c_str()), 0);
        writeFile(fileAt, "planted");
        const std::vector<std::string> planted = {entryOf(linkAt), entryOf(fileAt),
                                                  entryOf(victim)};

        const ChildResult result = runner.wait(120);
        EXPECT_EQ(result.exitStatus, 1) << result.err;
        EXPECT_TRUE(contains(result.err, "velmora-cli: 2K: cannot create " + copyName))
            << result.err;
        EXPECT_TRUE(contains(result.err, "velmora-cli: 32K: cannot create " + firstSource))
            << result.err;
        EXPECT_TRUE(contains(result.err, "velmora-cli: Cannot remove the work directory " +
                                             workDir + " (left on the drive)"))
            << result.err;
        EXPECT_EQ((std::vector<std::string>{entryOf(linkAt), entryOf(fileAt), entryOf(victim)}),
                  planted);
    }
}

// Runners started together pass over the same planted names and reach the
// first free one in the same millisecond, where all but one find the name
// taken by the time they make it. Each still makes a work directory of its
// own, and all complete.
TEST(FaultInterference, RunnersStartedTogetherOnOneDriveEachMakeTheirOwnWorkDirectory)
{
    constexpr size_t kRunners = 4;
    ScratchDir scratch;
    ASSERT_TRUE(scratch.made());
    const std::string root = scratch.path() + "/root";
    ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
    plantWorkDirectoryLinks(root, scratch.path(), 1000);
    const std::vector<std::string> planted = namesStartingWith(root, "TRUSKEL.");
    const TreeState before = TreeState::of(root);

    const std::vector<std::string> args = {"--drive", root, "--size", "1", "--tests", "read,rread"};
    std::vector<std::unique_ptr<ChildProcess>> runners;
    for (size_t i = 0; i < kRunners; ++i)
        runners.push_back(std::make_unique<ChildProcess>(runnerOptions(args)));
    std::vector<std::string> seen;
    auto running = [&] {
        return std::any_of(runners.begin(), runners.end(),
                           [](const auto& runner) { return !runner->outputClosed(); });
    };
    while (running()) {
        for (auto& runner : runners) runner->pump(1);
        for (const std::string& name : namesStartingWith(root, "TRUSKEL.")) {
            if (std::find(planted.begin(), planted.end(), name) == planted.end() &&
                std::find(seen.begin(), seen.end(), name) == seen.end())
                seen.push_back(name);
        }
    }
    for (auto& runner : runners) {
        const ChildResult result = runner->wait(120);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
    }
    EXPECT_EQ(seen.size(), kRunners) << ::testing::PrintToString(seen);
    EXPECT_EQ(treeDifference(before, TreeState::of(root)), "");
}

}  // namespace
}  // namespace velmora::faults
