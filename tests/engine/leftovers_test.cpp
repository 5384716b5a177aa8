// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/run/leftovers.h"
#include "engine/classic/bench_workspace.h"
#include "engine/platform/error_text.h"
#include "engine/platform/tick_source.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/run/workspace.h"
#include "tests/support/built_path.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

using test::ScratchDir;

// Used as both user and group by the rows that change an owner. Those rows run as root, so the id
// only has to differ from 0.
constexpr uid_t kNobody = 65534;

// The exact size matters, as the rows compare the sum of the file sizes.
void writeFile(const std::string& path, size_t bytes)
{
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

// A work directory as a run leaves it when it is killed.
std::string makeLeftover(const std::string& root, const std::string& name)
{
    const std::string directory = root + "/" + name;
    // The mode has to be 0700, or removal keeps the directory because of its mode. EXPECT is used
    // since ASSERT cannot return from a function with a result.
    EXPECT_EQ(::mkdir(directory.c_str(), 0700), 0);
    return directory;
}

// One row of the table below. Rows are filled in member order, so those that leave out the last
// values expect no files, no bytes and no reason.
struct Fixture {
    const char* name;
    // Makes TRUSKEL.0A1B2C3D (or what the row says) in the root; true when
    // the row needs root and could not run.
    std::function<bool(const std::string& root)> make;
    // Whether findLeftovers must report the directory and removeLeftovers must delete it. The two
    // counts that follow are compared only when this is true.
    bool isLeftover;
    uint32_t files = 0;
    uint64_t bytes = 0;
    // Why removal keeps a directory named like a work directory; nullptr for
    // a leftover and for a name no run writes.
    const char* keptBecause = nullptr;
};

// Eight upper-case hexadecimal digits after the dot; the rows with lower-case letters or seven
// digits show that both the case and the length count.
const std::string kName = "TRUSKEL.0A1B2C3D";

// True when the process is not root. Rows that need chown return this to be skipped, and the test
// asks it again to tell a permitted skip from a failed setup.
bool asRootOnly()
{
    return ::geteuid() != 0;
}

// Each make function returns false once its fixture stands. Where the last step is a system call,
// "!= 0" turns its failure into true.
const Fixture kFixtures[] = {
    {"a killed run's directory with its work file and a copy file",
     [](const std::string& root) {
         // Both kinds of file name count towards the totals: 3000 + 2048 gives the 5048 bytes in
         // two files that the row expects.
         const std::string dir = makeLeftover(root, kName);
         writeFile(dir + "/VELMORA.0001F2A3", 3000);
         writeFile(dir + "/VELMORA.000", 2048);
         return false;
     },
     true, 2, 5048},
    {"an empty work directory",
     [](const std::string& root) {
         makeLeftover(root, kName);
         return false;
     },
     true, 0, 0},
    {"lower-case digits, which a run never writes",
     [](const std::string& root) {
         // The name does not match, so the directory is passed over in silence: the row has no
         // reason, and the test then expects an empty kept list.
         makeLeftover(root, "TRUSKEL.0a1b2c3d");
         return false;
     },
     false},
    {"seven digits",
     [](const std::string& root) {
         makeLeftover(root, "TRUSKEL.0A1B2C3");
         return false;
     },
     false},
    {"mode 0755",
     [](const std::string& root) {
         ::chmod(makeLeftover(root, kName).c_str(), 0755);
         return false;
     },
     false, 0, 0, "its mode is 0755, not 0700 as a run makes it"},
    {"a link to a leftover-like directory",
     [](const std::string& root) {
         // The target has the right mode, but its own name is not that of a work directory. Only
         // the link has the name, and it must be judged as a link, not by what it points to.
         makeLeftover(root, "elsewhere");
         return ::symlink("elsewhere", (root + "/" + kName).c_str()) != 0;
     },
     false, 0, 0, "it is not a directory"},
    {"a regular file of that name",
     [](const std::string& root) {
         writeFile(root + "/" + kName, 10);
         return false;
     },
     false, 0, 0, "it is not a directory"},
    {"a foreign file beside a work file",
     [](const std::string& root) {
         // One foreign file keeps the whole directory, the genuine work file included; the test
         // compares the tree to see that neither was deleted.
         const std::string dir = makeLeftover(root, kName);
         writeFile(dir + "/VELMORA.0001F2A3", 100);
         writeFile(dir + "/thesis.odt", 100);
         return false;
     },
     false, 0, 0, "it holds thesis.odt, which no run makes"},
    // Where owner and mode are not real (a vfat stick shows every file as the
    // mounting user's), the name is all that vouches for a file.
    {"a file of the user's named VELMORA.TXT",
     [](const std::string& root) {
         writeFile(makeLeftover(root, kName) + "/VELMORA.TXT", 100);
         return false;
     },
     false, 0, 0, "it holds VELMORA.TXT, which no run makes"},
    {"names a run never writes: lower-case digits, seven digits, a padded number",
     [](const std::string& root) {
         // The reason names VELMORA.0001F2A, which is first of the three in byte order, as
         // upper-case F sorts before lower-case f. The expected text thus does not depend on the
         // order in which the files are made.
         const std::string dir = makeLeftover(root, kName);
         writeFile(dir + "/VELMORA.0001f2a3", 1);
         writeFile(dir + "/VELMORA.0001F2A", 1);
         writeFile(dir + "/VELMORA.0012", 1);
         return false;
     },
     false, 0, 0, "it holds VELMORA.0001F2A, which no run makes"},
    {"copy files numbered past 999",
     [](const std::string& root) {
         // Copy numbers have at least three digits and simply grow longer after 999. So 1000 is
         // accepted, while 0012 in the row above is refused for its leading zero.
         const std::string dir = makeLeftover(root, kName);
         writeFile(dir + "/VELMORA.999", 10);
         writeFile(dir + "/VELMORA.1000", 20);
         return false;
     },
     true, 2, 30},
    {"a directory named like a work file",
     [](const std::string& root) {
         return ::mkdir((makeLeftover(root, kName) + "/VELMORA.000").c_str(), 0700) != 0;
     },
     false, 0, 0, "it holds VELMORA.000, which is not a regular file"},
    {"a link named like a work file",
     [](const std::string& root) {
         // The link leads to a regular file, so following it would give the wrong answer; the
         // entry itself has to be examined.
         return ::symlink("/etc/passwd", (makeLeftover(root, kName) + "/VELMORA.000").c_str()) != 0;
     },
     false, 0, 0, "it holds VELMORA.000, which is not a regular file"},
    {"a work file with a second link elsewhere",
     [](const std::string& root) {
         // Both names share one inode, whose link count is then 2. The other name lies outside the
         // work directory, so only that count gives it away.
         writeFile(root + "/kept", 10);
         return ::link((root + "/kept").c_str(),
                       (makeLeftover(root, kName) + "/VELMORA.000").c_str()) != 0;
     },
     false, 0, 0, "it holds VELMORA.000, which has another link"},
    {"owned by another user",
     [](const std::string& root) {
         if (asRootOnly()) return true;
         return ::chown(makeLeftover(root, kName).c_str(), kNobody, kNobody) != 0;
     },
     false, 0, 0, "it belongs to another user"},
    {"a work file owned by another user",
     [](const std::string& root) {
         // Here the directory still belongs to the user and only the file inside does not, so each
         // file's owner has to be checked as well.
         if (asRootOnly()) return true;
         const std::string file = makeLeftover(root, kName) + "/VELMORA.000";
         writeFile(file, 10);
         return ::chown(file.c_str(), kNobody, kNobody) != 0;
     },
     false, 0, 0, "it holds VELMORA.000, which belongs to another user"},
};

// Every row: found or not as the row says, and --remove-leftovers removes
// exactly the leftovers; everything else stays as it was.
TEST(Leftovers, OnlyADirectoryThatMeetsEveryConditionIsFoundAndRemoved)
{
    for (const Fixture& row : kFixtures) {
        SCOPED_TRACE(row.name);
        ScratchDir root;
        ASSERT_TRUE(root.made());
        if (row.make(root.path())) {
            // As root, a row that reports it could not run fails the test; other users move on to
            // the next row.
            ASSERT_TRUE(asRootOnly()) << "could not make the fixture";
            continue;
        }
        // Taken after the fixture is made and before either function runs, so that any change they
        // make shows.
        const std::vector<std::string> before = root.tree();

        // The search has to come first, since removal takes away what it would find.
        const std::vector<Leftover> found = findLeftovers(root.path());
        const LeftoverCleanup cleanup = removeLeftovers(root.path());
        const std::vector<LeftoverRemoval>& removed = cleanup.removals;
        if (row.keptBecause) {
            ASSERT_EQ(cleanup.kept.size(), 1u);
            EXPECT_EQ(cleanup.kept[0].path, root.path() + "/" + kName);
            EXPECT_EQ(cleanup.kept[0].reason, row.keptBecause);
        } else {
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty list. The same holds for the check on found below.
            EXPECT_TRUE(cleanup.kept.empty()) << keptText(cleanup.kept.front());
        }

        if (!row.isLeftover) {
            EXPECT_TRUE(found.empty()) << leftoverText(found.front());
            EXPECT_TRUE(removed.empty());
            EXPECT_EQ(root.tree(), before);
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].path, root.path() + "/" + kName);
        EXPECT_EQ(found[0].files, row.files);
        EXPECT_EQ(found[0].bytes, row.bytes);
        ASSERT_EQ(removed.size(), 1u);
        EXPECT_TRUE(removed[0].error.ok()) << errorText(removed[0].error.code());
        // Rows with a leftover put nothing else in the root, so after removal the root must be
        // empty.
        EXPECT_TRUE(root.tree().empty());
    }
}

// A run holds its work directory's lock for as long as it has it: another
// process looking then sees no leftover; once the run is gone without
// cleaning up, it does.
TEST(Leftovers, AWorkDirectoryIsNoLeftoverWhileItsRunHoldsIt)
{
    ScratchDir root;
    ASSERT_TRUE(root.made());
    SystemFiles files;
    SystemTick tick;
    // Declared outside the block because the path is still needed after the workspace is gone.
    std::string directory;
    {
        BenchWorkspace workspace(files, tick);
        ASSERT_TRUE(workspace.makeWorkDirectory(root.path()).ok());
        directory = workspace.workDirectoryPath();
        // The lock is noticed even within one process: flock ties it to the open that took it, so
        // a fresh open of the directory conflicts with it.
        EXPECT_TRUE(findLeftovers(root.path()).empty());
        EXPECT_TRUE(removeLeftovers(root.path()).removals.empty());
        EXPECT_TRUE(test::pathExists(directory));
    }
    // Leaving the block destroyed the workspace, which released the lock but left the directory
    // behind, as a killed run would.
    const std::vector<Leftover> found = findLeftovers(root.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, directory);
}

// A lock held by another open of the directory (another process's run) is
// respected as the run's own is.
TEST(Leftovers, ALockedDirectoryIsLeftAlone)
{
    ScratchDir root;
    ASSERT_TRUE(root.made());
    const std::string directory = makeLeftover(root.path(), kName);
    writeFile(directory + "/VELMORA.000", 10);
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    // The lock is taken on the directory itself, not on a file in it. It lasts until the
    // descriptor is closed, since no copy of that descriptor exists here.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_TRUE(findLeftovers(root.path()).empty());
    const LeftoverCleanup whileLocked = removeLeftovers(root.path());
    EXPECT_TRUE(whileLocked.removals.empty());
    ASSERT_EQ(whileLocked.kept.size(), 1u);
    EXPECT_EQ(whileLocked.kept[0].reason, "a run is using it");
    EXPECT_TRUE(test::pathExists(directory + "/VELMORA.000"));
    ::close(fd);
    // With the lock gone the same directory is removed, which shows that the lock alone had
    // protected it.
    EXPECT_EQ(removeLeftovers(root.path()).removals.size(), 1u);
    EXPECT_FALSE(test::pathExists(directory));
}

// A capacity check's files kept on purpose are a leftover that says so,
// which removing leftovers keeps with its reason; only the removal of a
// verified check takes it, and that one takes nothing else.
TEST(Leftovers, AKeptCapacityCheckWaitsToBeVerifiedAndOnlyItsReadBackRemovesIt)
{
    ScratchDir root;
    ASSERT_TRUE(root.made());
    const std::string kept = makeLeftover(root.path(), kName);
    // This mark alone sets the directory apart from a plain leftover. Its 40 bytes stay out of the
    // totals: the check expects 3000 + 2000 = 5000.
    writeFile(kept + "/" + kKeptMarkName, 40);
    writeFile(kept + "/VELMORA.000", 3000);
    writeFile(kept + "/VELMORA.001", 2000);
    // The name ends in E and so sorts after the kept one, which is why found[0] below is the kept
    // check and found[1] this one.
    const std::string plain = makeLeftover(root.path(), "TRUSKEL.0A1B2C3E");
    writeFile(plain + "/VELMORA.000", 10);

    const std::vector<Leftover> found = findLeftovers(root.path());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].waitingToBeVerified);
    EXPECT_EQ(found[0].files, 2u);  // the mark is no file of the check's
    EXPECT_EQ(found[0].bytes, 5000u);
    EXPECT_FALSE(found[1].waitingToBeVerified);
    // Sizes are rounded down: 5000 / 1024 is about 4.9 and is shown as 4 KB.
    EXPECT_EQ(leftoverText(found[0]), kept + " (2 files, 4 KB), waiting to be verified");

    // A leftover without the mark is refused with ENOENT and left in place; the cleanup on the
    // next line still finds and removes it.
    EXPECT_EQ(removeVerifiedLeftover(root.path(), plain).code(), ENOENT);
    const LeftoverCleanup cleanup = removeLeftovers(root.path());
    ASSERT_EQ(cleanup.removals.size(), 1u);
    EXPECT_EQ(cleanup.removals[0].leftover.path, plain);
    ASSERT_EQ(cleanup.kept.size(), 1u);
    EXPECT_EQ(keptText(cleanup.kept[0]),
              kept +
                  ": it holds a capacity check's files waiting to be verified; reading them "
                  "back removes them");
    EXPECT_TRUE(test::pathExists(kept + "/VELMORA.001"));

    const int fd = ::open(kept.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_EQ(removeVerifiedLeftover(root.path(), kept).code(), ENOENT);  // a run holds it
    ::close(fd);
    // Once the lock is released the same call succeeds. It takes the mark along with the copy
    // files, and as the plain leftover went earlier, the root is now empty.
    EXPECT_TRUE(removeVerifiedLeftover(root.path(), kept).ok());
    EXPECT_TRUE(root.tree().empty());
}

TEST(Leftovers, TextNamesThePathTheFilesAndTheSize)
{
    // 100u << 20 is 104857600 bytes, exactly 100 MB, and 5048 bytes round down to 4 KB. The
    // newline in a path has code 10, octal 012, and is written as \012 so that the text stays on
    // one line.
    const struct {
        Leftover leftover;
        const char* text;
    } rows[] = {
        {{"/m/TRUSKEL.0A1B2C3D", 1, 100u << 20}, "/m/TRUSKEL.0A1B2C3D (1 file, 100 MB)"},
        {{"/m/TRUSKEL.0A1B2C3D", 2, 5048}, "/m/TRUSKEL.0A1B2C3D (2 files, 4 KB)"},
        {{"/m/odd\nname/TRUSKEL.0A1B2C3D", 0, 0},
         "/m/odd\\012name/TRUSKEL.0A1B2C3D (0 files, 0 KB)"},
    };
    for (const auto& row : rows) EXPECT_EQ(leftoverText(row.leftover), row.text);
}

// A root that cannot be opened gives empty results instead of an error, so callers cannot tell it
// from a root without leftovers.
TEST(Leftovers, AnUnreadableOrMissingRootHasNone)
{
    EXPECT_TRUE(findLeftovers("/nonexistent/velmora").empty());
    const LeftoverCleanup cleanup = removeLeftovers("/nonexistent/velmora");
    EXPECT_TRUE(cleanup.removals.empty());
    EXPECT_TRUE(cleanup.kept.empty());
}

}  // namespace
}  // namespace velmora
