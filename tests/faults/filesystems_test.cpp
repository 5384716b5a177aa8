// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The runner on real file systems the test mounts itself: read-only, too
// small for the work file, and the kinds a user meets, some of which refuse
// unbuffered I/O.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <map>

#include "mounted_fs.h"
#include "runner.h"
#include "tests/support/short_copies.h"
#include "tests/support/text_lines.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

#define SKIP_UNLESS_MOUNTED(fs) \
    if (!(fs).mounted()) GTEST_SKIP() << (fs).name() << " not mounted: " << (fs).why()

using test::linesOf;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(FaultFileSystems, ReadOnlyFileSystemNamesTheDriveChangesNoScoreAndExitsOne)
{
    MountedFileSystem fs({FsKind::Ext4, 16, true});
    SKIP_UNLESS_MOUNTED(fs);
    const TreeState before = TreeState::of(fs.mountPoint());
    const std::string message = "velmora-cli: Cannot create the work directory in " +
                                fs.mountPoint() + ": Read-only file system\n";

    const ChildResult text = runRunner({"--drive", fs.mountPoint(), "--size", "1"});
    EXPECT_EQ(text.exitStatus, 1);
    EXPECT_EQ(text.out, "") << "no report: no score changed";
    EXPECT_EQ(text.err, message);

    const ChildResult json = runRunner({"--drive", fs.mountPoint(), "--size", "1", "--json"});
    EXPECT_EQ(json.exitStatus, 1);
    EXPECT_EQ(json.err, message);
    std::string error;
    const auto value = runnerJson(json, &error);
    ASSERT_TRUE(value) << error << "\n" << json.out;
    EXPECT_FALSE(value->at("tested").get<bool>());
    for (const auto& [name, score] : value->at("scores").items())
        EXPECT_EQ(score.get<double>(), 0) << name;
    ASSERT_EQ(value->at("failures").size(), 1u);
    EXPECT_EQ(value->at("failures").at(0).at("path").get<std::string>(), fs.mountPoint());
    EXPECT_EQ(value->at("failures").at(0).at("reason").get<std::string>(), "Read-only file system");

    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
}

uint64_t freeBytes(const std::string& dir)
{
    struct statvfs info {};
    if (statvfs(dir.c_str(), &info) != 0) return 0;
    return uint64_t{info.f_bavail} * info.f_frsize;
}

// Runs the runner to its end, its copy tests short, reading the file system's
// free space as often as it can meanwhile; *lowestFreeBytes is the least it saw.
ChildResult runWatchingFreeSpace(const std::vector<std::string>& args, const std::string& dir,
                                 uint64_t* lowestFreeBytes)
{
    ChildOptions options = runnerOptions(args);
    options.extraEnv.push_back(test::kShortCopies);
    ChildProcess runner(std::move(options));
    *lowestFreeBytes = freeBytes(dir);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!runner.outputClosed() && std::chrono::steady_clock::now() < limit) {
        runner.pump(2);
        *lowestFreeBytes = std::min(*lowestFreeBytes, freeBytes(dir));
    }
    return runner.wait(10);
}

// A 500 MB work file on a 200 MiB file system: the four drive tests are
// refused before they write a byte, the copy tests still run, and the run
// never takes the drive below the 64 MiB it keeps free.
TEST(FaultFileSystems, WorkFileThatDoesNotFitIsRefusedAndTheDriveKeepsItsReserve)
{
    MountedFileSystem fs({FsKind::Ext4, 200, false});
    SKIP_UNLESS_MOUNTED(fs);
    const TreeState treeBefore = TreeState::of(fs.mountPoint());
    const FreeCounts freeBefore = freeCountsOf(fs.mountPoint());
    constexpr uint64_t kKeptFreeBytes = uint64_t{64} << 20;

    uint64_t lowestFreeBytes = 0;
    const ChildResult run =
        runWatchingFreeSpace({"--drive", fs.mountPoint(), "--size", "500", "--tests", "all"},
                             fs.mountPoint(), &lowestFreeBytes);

    EXPECT_EQ(run.exitStatus, 1) << run.err;
    const std::string refusal =
        "velmora-cli: Not enough free space in " + fs.mountPoint() + " for the 500 MB work file: ";
    std::vector<std::string> messages;
    for (const std::string& line : linesOf(run.err)) {
        if (!line.starts_with("velmora-cli: ")) continue;
        messages.push_back(line);
        EXPECT_TRUE(line.starts_with(refusal) && line.ends_with(" MB free, 64 MB kept free"))
            << line;
    }
    EXPECT_EQ(messages.size(), 4u) << "one for each drive test, none from the copy tests\n"
                                   << run.err;
    EXPECT_GE(lowestFreeBytes, kKeptFreeBytes);
    EXPECT_GT(run.out.size(), 0u) << "the copy tests' figures are reported";

    EXPECT_EQ(treeDifference(treeBefore, TreeState::of(fs.mountPoint())), "");
    EXPECT_EQ(freeCountsOf(fs.mountPoint()), freeBefore) << "the file system is as empty as before";
}

// Grows the file to take every block the file system still has free.
void takeAllFreeSpace(int fd)
{
    struct stat st {};
    if (fstat(fd, &st) != 0) return;
    off_t end = st.st_size;
    for (off_t chunk = off_t{1} << 20; chunk >= 4096; chunk /= 16) {
        while (fallocate(fd, 0, end, chunk) == 0) end += chunk;
    }
}

// Another program fills the drive while a copy test runs, after the run's
// own check found room: the copy that meets the full drive names it, and the
// run still removes all it made.
TEST(FaultFileSystems, DriveFilledByAnotherProgramDuringACopyTestIsNamedAndAllIsRemoved)
{
    MountedFileSystem fs({FsKind::Ext4, kRoomyMiB, false});
    SKIP_UNLESS_MOUNTED(fs);
    const TreeState treeBefore = TreeState::of(fs.mountPoint());
    const FreeCounts freeBefore = freeCountsOf(fs.mountPoint());

    ChildProcess runner(runnerOptions({"--drive", fs.mountPoint(), "--tests", "variable",
                                       "--copy-size", "10"}));
    ASSERT_TRUE(runner.pumpUntil(
        [&] {
            // A copy file (VELMORA.000, ...), not the drive tests' empty work file.
            for (const std::string& dir : namesStartingWith(fs.mountPoint(), "TRUSKEL.")) {
                for (const std::string& name :
                     namesStartingWith(fs.mountPoint() + "/" + dir, "VELMORA."))
                    if (name.size() == 11) return true;
            }
            return false;
        },
        60000))
        << runner.err();
    const std::string filler = fs.mountPoint() + "/filler";
    const int fd = open(filler.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << strerror(errno);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!runner.outputClosed() && std::chrono::steady_clock::now() < limit) {
        takeAllFreeSpace(fd);  // whatever a deleted copy gives back is taken at once
        runner.pump(2);
    }
    const ChildResult result = runner.wait(10);
    close(fd);
    unlink(filler.c_str());

    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_TRUE(contains(result.err, "velmora-cli: Variable: cannot ")) << result.err;
    EXPECT_TRUE(contains(result.err, ": No space left on device")) << result.err;
    EXPECT_FALSE(contains(result.err, "Not enough free space")) << result.err;
    EXPECT_EQ(treeDifference(treeBefore, TreeState::of(fs.mountPoint())), "");
    EXPECT_EQ(freeCountsOf(fs.mountPoint()), freeBefore) << "the file system is as empty as before";
}

// On btrfs the work directory is made without copy-on-write, so the files
// made in it carry no checksums and their direct I/O stays direct: lsattr
// shows C on it while the run goes on.
TEST(FaultFileSystems, BtrfsWorkDirectoryHasCopyOnWriteOffDuringTheRun)
{
    MountedFileSystem fs({FsKind::Btrfs, 512, false});
    SKIP_UNLESS_MOUNTED(fs);
    const TreeState before = TreeState::of(fs.mountPoint());

    ChildProcess runner(runnerOptions({"--drive", fs.mountPoint(), "--tests", "2k"}));
    std::string workDir;
    ASSERT_TRUE(runner.pumpUntil(
        [&] {
            const std::vector<std::string> names = namesStartingWith(fs.mountPoint(), "TRUSKEL.");
            if (!names.empty()) workDir = fs.mountPoint() + "/" + names.front();
            // Once a copy file is there, the directory's flags have been set.
            return !workDir.empty() && !namesStartingWith(workDir, "VELMORA.").empty();
        },
        60000))
        << runner.err();
    const ChildResult attributes = runCommand({"lsattr", "-d", workDir});
    const ChildResult result = runner.wait(120);

    ASSERT_EQ(attributes.exitStatus, 0) << attributes.err;
    const std::string flags = attributes.out.substr(0, attributes.out.find(' '));
    EXPECT_NE(flags.find('C'), std::string::npos) << attributes.out;
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
}

// The room of a work file just removed shows as used on btrfs until its
// transaction commits, and on xfs until the deferred inode inactivation has
// run: a run syncs the file system after removing its files, so the next
// run of the same size, straight after, finds it free and runs.
TEST(FaultFileSystems, BackToBackRunsFindTheRoomTheRunBeforeGaveBack)
{
    const struct {
        FsKind kind;
        uint32_t
            sizeMiB;  // room for one 1000 MB work file beside the 64 MiB kept free, not much more
    } cases[] = {{FsKind::Btrfs, 1250}, {FsKind::Xfs, 2048}};
    for (const auto& c : cases) {
        MountedFileSystem fs({c.kind, c.sizeMiB, false});
        SCOPED_TRACE(fs.name());
        if (!fs.mounted()) {
            std::cout << fs.name() << " not mounted: " << fs.why() << '\n';
            continue;
        }
        const TreeState before = TreeState::of(fs.mountPoint());
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE(run);
            const ChildResult result =
                runRunner({"--profile", "depth", "--drive", fs.mountPoint(), "--size", "1000",
                           "--seconds", "1", "--warmup", "0", "--depth-tests", "seq1m-q1t1-write"});
            EXPECT_EQ(result.exitStatus, 0) << result.err;
            EXPECT_FALSE(contains(result.err, "Not enough free space")) << result.err;
        }
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
}

// The verdict follows the whole stack, down past loop backing files and
// overlay upper directories, and the drive's own counters: each row is a
// stack that fooled an earlier version, with the verdict the truth asks for
// in a classic and a queue-depth run; a direct-I/O loop over an image on this
// machine's disk is proven by its counters.
TEST(FaultFileSystems, EveryLevelOfTheStackAndTheDrivesCountersDecideTheVerdict)
{
    struct Row {
        const char* name;
        FsRequest request;
        const char* test;  // the classic test whose verdict is checked
        const char* depthTest;
        const char* verdict;
        const char* reasonPart;
    };
    FsRequest overlayOnBufferedLoop{FsKind::Overlay, kRoomyMiB};
    overlayOnBufferedLoop.directLoop = false;
    FsRequest imageInMemory{FsKind::Ext4, kRoomyMiB};
    imageInMemory.imageOn = ImagePlace::Memory;
    FsRequest imageOnFuse{FsKind::Ext4, kRoomyMiB};
    imageOnFuse.imageOn = ImagePlace::Fuse;
    FsRequest journalled{FsKind::Ext4, kRoomyMiB};
    journalled.mountOptions = "data=journal";
    const Row rows[] = {
        {"an overlay whose upper directory is on mount -o loop", overlayOnBufferedLoop, "read",
         "seq1m-q1t1-read", "not bypassed", "without direct I/O"},
        {"a direct-I/O loop over an image in memory", imageInMemory, "read", "seq1m-q1t1-read",
         "not bypassed", "on tmpfs: the data is in memory"},
        {"a direct-I/O loop over an image on FUSE", imageOnFuse, "read", "seq1m-q1t1-read",
         "unverified", "FUSE file system"},
        {"ext4 with data=journal", journalled, "write", "seq1m-q1t1-write", "not bypassed",
         "journals file data (data=journal)"},
        {"a direct-I/O loop over an image on the disk", FsRequest{FsKind::Ext4, kRoomyMiB}, "read",
         "seq1m-q1t1-read", "bypassed", "proven: the "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MountedFileSystem fs(row.request);
        if (!fs.mounted()) {
            std::cout << row.name << ": " << fs.name() << " not mounted: " << fs.why() << '\n';
            continue;
        }
        const TreeState before = TreeState::of(fs.mountPoint());
        const std::vector<std::vector<std::string>> runs = {
            {"--drive", fs.mountPoint(), "--size", "40", "--tests", row.test, "--json"},
            {"--profile", "depth", "--drive", fs.mountPoint(), "--size", "40", "--seconds", "1",
             "--warmup", "0", "--depth-tests", row.depthTest, "--json"}};
        for (const std::vector<std::string>& args : runs) {
            const ChildResult run = runRunner(args);
            std::string error;
            const auto json = runnerJson(run, &error);
            ASSERT_TRUE(json) << error << run.err;
            ASSERT_EQ(json->at("tests").size(), 1u) << run.out;
            const test::json& entry = json->at("tests").at(0);
            EXPECT_EQ(entry.at("cache").at("verdict").get<std::string>(), row.verdict) << run.out;
            EXPECT_TRUE(contains(entry.at("cache").at("reason").get<std::string>(), row.reasonPart))
                << entry.at("cache").at("reason").get<std::string>();
        }
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
}

struct KindCase {
    FsKind kind;
    uint32_t sizeMiB;
    const char* name;
};

void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << c.name;
}

// An image on a loop device that does not use direct I/O: the page cache
// under the loop device serves the data, and every result says so, in the
// runner's lines and its JSON, which also names the loop device and its file.
// On a direct-I/O loop device the same run is bypassed.
TEST(FaultFileSystems, LoopDeviceWithoutDirectIoMarksEveryResultNotBypassed)
{
    for (const bool directLoop : {false, true}) {
        SCOPED_TRACE(directLoop ? "direct-I/O loop" : "plain loop");
        MountedFileSystem fs({FsKind::Ext4, kRoomyMiB, false, directLoop});
        SKIP_UNLESS_MOUNTED(fs);
        const TreeState before = TreeState::of(fs.mountPoint());

        const ChildResult run = runRunner({"--drive", fs.mountPoint(), "--size", "1", "--tests",
                                           "read,rread", "--json"});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        std::string error;
        const auto value = runnerJson(run, &error);
        ASSERT_TRUE(value) << error << "\n" << run.out;
        const test::json& chain = value->at("storage").at("chain");
        ASSERT_FALSE(chain.empty()) << run.out;
        EXPECT_EQ(chain.at(0).at("kind").get<std::string>(), "loop") << run.out;
        EXPECT_EQ(chain.at(0).at("loopDirectIo").get<bool>(), directLoop) << run.out;
        const std::string backing = chain.at(0).at("loopBackingFile").get<std::string>();
        for (const char* token : {"read", "rread"}) {
            const test::json* entry = testEntry(*value, token);
            ASSERT_NE(entry, nullptr) << token;
            const test::json& cache = entry->at("cache");
            EXPECT_EQ(cache.at("verdict").get<std::string>(),
                      directLoop ? "bypassed" : "not bypassed")
                << token;
            // The drive's counters show how little it moved; the stack says why.
            if (!directLoop) {
                // Where the counters showed it (other processes may fill them
                // meanwhile), the share they name is below half.
                if (cache.at("reason").get<std::string>().starts_with("the drive moved ")) {
                    EXPECT_LT(entry->at("deviceBytesRead").get<double>(),
                              entry->at("bytes").get<double>() / 2)
                        << run.out;
                }
                EXPECT_TRUE(
                    contains(cache.at("reason").get<std::string>(),
                             "loop device over " + backing +
                                 " without direct I/O: the page cache under it serves the data"))
                    << cache.at("reason").get<std::string>();
            }
        }
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
}

class FaultFileSystemKinds : public ::testing::TestWithParam<KindCase> {};

// The drive tests and one short copy test on each kind of file system: the run
// works, every result is marked "cache not bypassed" where the file system
// refused unbuffered I/O or keeps its files in memory, "cache unverified" on
// FUSE (fusefat, where the kernel has no vfat), none on the images on their
// direct-I/O loop devices, and nothing is left.
TEST_P(FaultFileSystemKinds, RunWorksAndMarksResultsWhereTheCacheIsNotBypassed)
{
    MountedFileSystem fs({GetParam().kind, GetParam().sizeMiB, false});
    SKIP_UNLESS_MOUNTED(fs);
    const bool refused = refusesUnbufferedIo(fs.mountPoint());
    const bool memory = GetParam().kind == FsKind::Tmpfs || GetParam().kind == FsKind::Ramfs;
    const bool fuse = fs.name() == "vfat (fusefat)";
    const std::string mark =
        refused  ? " (cache not bypassed: the file system refused unbuffered I/O)"
        : memory ? " (cache not bypassed: " + std::string(GetParam().name) +
                       " keeps its files in memory)"
        : fuse ? " (cache unverified: FUSE file system (fusefat): it may cache behind the kernel)"
               : "";
    const std::string verdict = mark.empty() ? "bypassed" : fuse ? "unverified" : "not bypassed";
    const TreeState before = TreeState::of(fs.mountPoint());
    // fusefat cannot grow a file by truncation, which the random write test
    // does first; that failure is shown, so the test is left out there.
    const std::string tests = fs.name() == "vfat (fusefat)" ? "write,read,rread,2k" : "disk,2k";

    const ChildResult run = runRunner({"--drive", fs.mountPoint(), "--size", "1", "--tests", tests},
                                      {test::kShortCopies});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(linesOf(run.out).size(), 13u) << run.out;
    const std::vector<std::string> results = test::linesBesideDriveFacts(run.err);
    EXPECT_EQ(results.size(), tests == "disk,2k" ? 5u : 4u) << run.err;
    for (const std::string& line : results) {
        if (!mark.empty()) {
            EXPECT_TRUE(contains(line, mark)) << line;
        }
        EXPECT_EQ(contains(line, " (cache "), !mark.empty()) << line;
        EXPECT_FALSE(contains(line, " 0 KB/s")) << line;
    }

    // The JSON carries the same mark.
    const ChildResult json =
        runRunner({"--drive", fs.mountPoint(), "--size", "1", "--tests", "write", "--json"});
    EXPECT_EQ(json.exitStatus, 0) << json.err;
    std::string error;
    const auto value = runnerJson(json, &error);
    ASSERT_TRUE(value) << error << "\n" << json.out;
    const test::json* write = testEntry(*value, "write");
    ASSERT_NE(write, nullptr) << json.out;
    EXPECT_EQ(write->at("cacheBypassed").get<bool>(), !refused);
    EXPECT_EQ(write->at("cache").at("verdict").get<std::string>(), verdict);
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, FaultFileSystemKinds,
                         ::testing::Values(KindCase{FsKind::Ext4, kRoomyMiB, "ext4"},
                                           KindCase{FsKind::Vfat, kRoomyMiB, "vfat"},
                                           KindCase{FsKind::Tmpfs, kRoomyMiB, "tmpfs"},
                                           KindCase{FsKind::Ramfs, 0, "ramfs"},
                                           KindCase{FsKind::Btrfs, 512, "btrfs"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A storage stack a user runs on, and what the runner's JSON says of it. In
// `line`, {first} and {second} stand for the chain's first two devices' names,
// {dm} for the first one's device-mapper name, {image} for the image file and {base} for the ext4
// image's mount point under an overlay or bindfs; the device under the image's
// file may follow it (" on vda (virtio)").
struct StackCase {
    FsKind kind;
    uint32_t sizeMiB;
    const char* name;
    const char* fsType;
    const char* family;
    const char* firstDevice;  // the chain's first device's kind, "" for no chain
    const char* line;
    const char* verdict;
    const char* reason;
    const char* upperFsType = "";  // overlay: its upper directory's file system
};

void PrintTo(const StackCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string expanded(std::string text, const std::map<std::string, std::string>& values)
{
    for (const auto& [token, value] : values) {
        for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
            text.replace(at, token.size(), value), at += value.size();
    }
    return text;
}

// Images on the disk: the disk's counters prove every read, whatever the
// figures ("*" ends a reason given by its start), naming the disk a virtual
// one where it is (tests/faults/counter_proof_test.cpp).
constexpr const char* kProven = "proven: the *";

class FaultStorageStacks : public ::testing::TestWithParam<StackCase> {};

// The storage object of the JSON names the stack as it is mounted, and the
// read tests' verdicts follow from it: bypassed, proven by the disk's
// counters, through xfs, an overlay on ext4 and device-mapper over direct-I/O
// loop devices, unverified through
// FUSE. A file system that refuses unbuffered I/O says so instead.
TEST_P(FaultStorageStacks, RunnerNamesTheStackAndJudgesTheCacheByIt)
{
    const StackCase& c = GetParam();
    MountedFileSystem fs({c.kind, c.sizeMiB, false});
    SKIP_UNLESS_MOUNTED(fs);
    const bool refused = refusesUnbufferedIo(fs.mountPoint());
    const TreeState before = TreeState::of(fs.mountPoint());

    const ChildResult run =
        runRunner({"--drive", fs.mountPoint(), "--size", "1", "--tests", "read,rread", "--json"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::string error;
    const auto value = runnerJson(run, &error);
    ASSERT_TRUE(value) << error << "\n" << run.out;
    const test::json& storage = value->at("storage");
    EXPECT_EQ(storage.at("fsType").get<std::string>(), c.fsType) << run.out;
    EXPECT_EQ(storage.at("family").get<std::string>(), c.family) << run.out;
    EXPECT_EQ(storage.at("overlayUpperFsType").get<std::string>(), c.upperFsType) << run.out;
    const test::json& chain = storage.at("chain");
    ASSERT_EQ(chain.empty(), std::string(c.firstDevice).empty()) << run.out;
    std::map<std::string, std::string> values{{"{image}", fs.image()}, {"{base}", fs.base()}};
    if (!chain.empty()) {
        EXPECT_EQ(chain[0].at("kind").get<std::string>(), c.firstDevice) << run.out;
        values["{first}"] = chain[0].at("name").get<std::string>();
        values["{dm}"] = chain[0].at("dmName").get<std::string>();
        if (chain.size() > 1) values["{second}"] = chain[1].at("name").get<std::string>();
    }
    const test::json& under = storage.at("under");
    if (!under.empty() && !under[0].at("chain").empty())
        values["{under}"] = under[0].at("chain").at(0).at("name").get<std::string>();
    const std::string line = expanded(c.line, values);
    const std::string description = storage.at("description").get<std::string>();
    EXPECT_TRUE(description == line || description.starts_with(line + " on "))
        << description << "\nexpected: " << line;

    for (const char* token : {"read", "rread"}) {
        const test::json* entry = testEntry(*value, token);
        ASSERT_NE(entry, nullptr) << token;
        const test::json& cache = entry->at("cache");
        EXPECT_EQ(cache.at("verdict").get<std::string>(), refused ? "not bypassed" : c.verdict)
            << token;
        const std::string reason = refused ? "the file system refused unbuffered I/O" : c.reason;
        if (reason.ends_with("*"))
            EXPECT_TRUE(cache.at("reason").get<std::string>().starts_with(
                reason.substr(0, reason.size() - 1)))
                << token << ": " << cache.at("reason").get<std::string>();
        else EXPECT_EQ(cache.at("reason").get<std::string>(), reason) << token;
    }
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, FaultStorageStacks,
    ::testing::Values(
        StackCase{FsKind::Xfs, 320, "xfs", "xfs", "local", "loop",
                  "xfs on {first} (backing file {image}, direct I/O)", "bypassed", kProven},
        StackCase{FsKind::Overlay, kRoomyMiB, "overlay", "overlay", "overlay", "",
                  "overlay (upper on ext4 on {under} (backing file {image}, direct I/O)",
                  "bypassed", kProven, "ext4"},
        // bindfs mounts as plain "fuse", its source the directory it shows:
        // the mount table has no name of the program to give.
        StackCase{FsKind::Bindfs, kRoomyMiB, "bindfs", "fuse", "fuse", "", "fuse from {base}/tree",
                  "unverified", "FUSE file system: it may cache behind the kernel"},
        StackCase{
            FsKind::DmLinear, kRoomyMiB, "dm_linear", "ext4", "local", "dm",
            "ext4 on {first} (device-mapper {dm}) on {second} (backing file {image}, direct I/O)",
            "bypassed", kProven},
        StackCase{FsKind::DmCrypt, kRoomyMiB, "dm_crypt", "ext4", "local", "dm-crypt",
                  "ext4 on {first} (crypt {dm}) on {second} (backing file {image}, direct I/O)",
                  "bypassed", kProven}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::faults
