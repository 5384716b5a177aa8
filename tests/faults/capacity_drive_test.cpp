// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The runner's capacity check on real file systems: an ext4 image on a
// direct-I/O loop device and a FAT image (through fusefat where the kernel
// has no vfat) are genuine, every sector ok, the ext4's read-back proven by
// the drive's counters and FUSE's said to be unprovable. Over an ext4 image
// slowfs lies as fake drives do: a drive that wraps is a fake of the size it
// wraps at, one whose writes past its size vanish has exactly those sectors
// corrupted, flipped bits are exactly the changed sectors, and a drive's own
// cache passes a read-back right after the write but is caught by keeping
// the files across a remount. A drive that fills early, one that fails its
// reads, and SIGINT in either phase leave nothing but a keep run's files.

#include <signal.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/platform/byte_units.h"
#include "mounted_fs.h"
#include "runner.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

constexpr double kSectorBytes = 512;

// The runner's check with args on fs to its end, what slowfs says read
// meanwhile: its pipe must not fill while a request of the check's waits.
ChildResult runCheck(MountedFileSystem& fs, std::vector<std::string> args)
{
    args.insert(args.begin(), {"--profile", "verify", "--drive", fs.mountPoint()});
    ChildProcess runner(runnerOptions(args));
    while (!runner.outputClosed()) {
        (void)fs.fuseLog();
        runner.pump(50);
    }
    return runner.wait(600);
}

// The check's JSON; a failed test where it printed none.
test::json checkJson(const ChildResult& run)
{
    std::string why;
    const std::optional<test::json> json = runnerJson(run, &why);
    EXPECT_TRUE(json) << why << "\n" << run.out << run.err;
    return json.value_or(test::json::object());
}

double figure(const test::json& json, const char* name)
{
    return json.contains(name) && json.at(name).is_number() ? json.at(name).get<double>() : -1;
}

TEST(FaultCapacityCheck, OnRealFileSystemsEverySectorComesBackOk)
{
    for (const FsKind kind : {FsKind::Ext4, FsKind::Vfat}) {
        MountedFileSystem fs({kind, kRoomyMiB});
        SCOPED_TRACE(fs.name());
        if (!fs.mounted()) GTEST_SKIP() << fs.why();
        const TreeState before = TreeState::of(fs.mountPoint());
        const ChildResult run = runCheck(fs, {"--json"});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        const test::json json = checkJson(run);
        EXPECT_EQ(json.value("verdict", ""), "genuine") << json.value("verdictText", "");
        const double written = figure(json, "writtenBytes");
        EXPECT_GT(written, 32 * kMiB);
        EXPECT_EQ(figure(json, "readBytes"), written);
        EXPECT_EQ(figure(json, "okSectors"), written / kSectorBytes);
        EXPECT_EQ(figure(json, "usableBytes"), written);
        const test::json& cache = json.at("readCache");
        const std::string reason = cache.at("reason").get<std::string>();
        if (fs.name() == "vfat (fusefat)") {
            EXPECT_EQ(cache.at("verdict"), "unverified") << reason;
            EXPECT_NE(reason.find("FUSE"), std::string::npos) << reason;
        } else {
            EXPECT_EQ(cache.at("verdict"), "bypassed") << reason;
            EXPECT_EQ(reason.rfind("proven: the ", 0), 0u) << reason;
        }
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
}

struct Fake {
    const char* lies;
    uint32_t imageMiB;
    std::function<void(const test::json&)> expect;
};

const Fake kFakes[] = {
    {"wrap=64M", 256,
     [](const test::json& json) {
         EXPECT_EQ(json.at("verdict"), "fake-wrapping");
         EXPECT_NEAR(figure(json, "usableBytes"), 64.0 * kMiB, 1.0 * kMiB);
         EXPECT_GT(figure(json, "overwrittenSectors"), 0);
         EXPECT_EQ(json.at("verdictText"),
                   "Fake: only 67.1 MB are real \u2014 writes past them wrap to the start (the "
                   "rest overwritten)");
     }},
    {"limbo=64M", 256,
     [](const test::json& json) {
         const double past = (figure(json, "writtenBytes") - 64 * kMiB) / kSectorBytes;
         EXPECT_EQ(figure(json, "corruptedSectors"), past);
         EXPECT_EQ(figure(json, "okSectors"), 64 * kMiB / kSectorBytes);
         EXPECT_EQ(figure(json, "firstBadByte"), 64 * kMiB);
         EXPECT_EQ(json.at("verdict"), "fake-losing");
         EXPECT_EQ(figure(json, "usableBytes"), 64 * kMiB);
     }},
    {"flip=1000", kRoomyMiB,
     [](const test::json& json) {
         const double sectors = figure(json, "writtenBytes") / kSectorBytes;
         EXPECT_EQ(figure(json, "changedSectors"), std::floor(sectors / 1000));
         EXPECT_EQ(figure(json, "okSectors"), sectors - std::floor(sectors / 1000));
         EXPECT_EQ(figure(json, "firstBadByte"), 999 * kSectorBytes);
         EXPECT_EQ(json.at("verdict"), "data-lost");
     }},
};

TEST(FaultCapacityCheck, EachFakeIsFoundOutForWhatItIs)
{
    for (const Fake& fake : kFakes) {
        SCOPED_TRACE(fake.lies);
        MountedFileSystem fs(FsRequest{.kind = FsKind::Slowed,
                                       .sizeMiB = fake.imageMiB,
                                       .slowOperations = "",
                                       .lies = fake.lies});
        if (!fs.mounted()) GTEST_SKIP() << fs.why();
        const TreeState before = TreeState::of(fs.mountPoint());
        const ChildResult run = runCheck(fs, {"--json"});
        EXPECT_EQ(run.exitStatus, 4) << run.err;
        const test::json json = checkJson(run);
        EXPECT_GT(figure(json, "writtenBytes"), 32 * kMiB) << run.err;
        EXPECT_TRUE(json.value("readBackComplete", false));
        double sectors = 0;
        for (const char* c : {"okSectors", "changedSectors", "corruptedSectors",
                              "overwrittenSectors", "staleSectors", "unreadableSectors"})
            sectors += figure(json, c);
        EXPECT_EQ(sectors, figure(json, "writtenBytes") / kSectorBytes);
        fake.expect(json);
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
}

// The drive keeps its last 8 MiB in memory: a read-back right after the
// write finds everything intact and says its cache cannot be ruled out. The
// files kept across a remount are named by the next run as waiting to be
// verified, and come back with those 8 MiB lost.
TEST(FaultCapacityCheck, ADrivesOwnCacheIsCaughtByKeepingTheFilesAcrossARemount)
{
    const FsRequest request{
        .kind = FsKind::Slowed, .sizeMiB = kRoomyMiB, .slowOperations = "", .lies = "cache=8"};
    MountedFileSystem fs(request);
    if (!fs.mounted()) GTEST_SKIP() << fs.why();
    const TreeState before = TreeState::of(fs.mountPoint());
    const ChildResult plain = runCheck(fs, {"--json"});
    EXPECT_EQ(plain.exitStatus, 0) << plain.err;
    const test::json plainJson = checkJson(plain);
    EXPECT_EQ(plainJson.value("verdict", ""), "genuine");
    EXPECT_EQ(plainJson.value("driveCache", ""), "not-ruled-out");
    EXPECT_EQ(
        plainJson.value("driveCacheText", "").rfind("the drive's own cache cannot be ruled out"),
        0u);
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");

    const ChildResult kept = runCheck(fs, {"--keep", "--json"});
    EXPECT_EQ(kept.exitStatus, 0) << kept.err;
    const test::json keptJson = checkJson(kept);
    ASSERT_EQ(keptJson.value("verdict", ""), "kept") << kept.err;
    const std::string directory = keptJson.at("keptDirectory").get<std::string>();
    ASSERT_TRUE(fs.remount()) << fs.why();
    ChildProcess next(runnerOptions({"--drive", fs.mountPoint(), "--size", "1", "--tests",
                                     "read"}));
    while (!next.outputClosed()) {
        (void)fs.fuseLog();
        next.pump(50);
    }
    const ChildResult named = next.wait(120);
    EXPECT_NE(named.err.find("left by an earlier run: " + directory), std::string::npos)
        << named.err;
    EXPECT_NE(named.err.find("waiting to be verified\n"), std::string::npos) << named.err;

    const ChildResult verified = runCheck(fs, {"--verify-kept", "--json"});
    EXPECT_EQ(verified.exitStatus, 4) << verified.err;
    const test::json json = checkJson(verified);
    const double written = figure(keptJson, "writtenBytes");
    EXPECT_EQ(json.value("driveCache", ""), "remounted");
    EXPECT_EQ(figure(json, "readBytes"), written);
    EXPECT_EQ(figure(json, "corruptedSectors"), 8 * kMiB / kSectorBytes);
    EXPECT_EQ(figure(json, "okSectors"), (written - 8 * kMiB) / kSectorBytes);
    EXPECT_EQ(figure(json, "firstBadByte"), written - 8 * kMiB);
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
}

// A fake that wraps writes the kept files over their mark: the read-back
// takes what the mark said from the files themselves, says so, and finds
// the fake.
TEST(FaultCapacityCheck, AKeptCheckOnAFakeThatWrapsReadsItsSeedFromTheFiles)
{
    MountedFileSystem fs(FsRequest{
        .kind = FsKind::Slowed, .sizeMiB = 256, .slowOperations = "", .lies = "wrap=64M"});
    if (!fs.mounted()) GTEST_SKIP() << fs.why();
    const TreeState before = TreeState::of(fs.mountPoint());
    const ChildResult kept = runCheck(fs, {"--keep"});
    ASSERT_EQ(kept.exitStatus, 0) << kept.err;
    const ChildResult verified = runCheck(fs, {"--verify-kept"});
    EXPECT_EQ(verified.exitStatus, 4) << verified.err;
    EXPECT_EQ(verified.out.rfind("Fake: only 67.1 MB are real", 0), 0u) << verified.out;
    EXPECT_NE(verified.out.find("\nThe drive did not keep the files' mark: the files themselves "
                                "told how they were written\n"),
              std::string::npos)
        << verified.out;
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
}

// A drive that refuses writes for want of room after 16 MiB, and one that
// fails every read after 8 MiB: what was written is read back, the
// unreadable counted to the end, and nothing is left.
TEST(FaultCapacityCheck, ADriveThatFillsEarlyOrFailsLeavesNothing)
{
    {
        MountedFileSystem fs(FsRequest{.kind = FsKind::Slowed,
                                       .sizeMiB = kRoomyMiB,
                                       .slowOperations = "",
                                       .failures = "write=ENOSPC@16M"});
        if (!fs.mounted()) GTEST_SKIP() << fs.why();
        const TreeState before = TreeState::of(fs.mountPoint());
        const ChildResult run = runCheck(fs, {});
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_EQ(run.out.rfind("Genuine: 16.8 MB written and read back intact\n", 0), 0u)
            << run.out;
        EXPECT_NE(run.out.find("\nThe drive was full after 16.8 MB of the "), std::string::npos)
            << run.out;
        EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
    {
        MountedFileSystem fs(FsRequest{.kind = FsKind::Slowed,
                                       .sizeMiB = kRoomyMiB,
                                       .slowOperations = "",
                                       .failures = "read=EIO@8M"});
        ASSERT_TRUE(fs.mounted()) << fs.why();
        const TreeState before = TreeState::of(fs.mountPoint());
        const ChildResult run = runCheck(fs, {"--json"});
        EXPECT_EQ(run.exitStatus, 4) << run.err;
        const test::json json = checkJson(run);
        const double written = figure(json, "writtenBytes");
        EXPECT_EQ(figure(json, "readBytes"), written);
        EXPECT_EQ(figure(json, "okSectors"), 8 * kMiB / kSectorBytes);
        EXPECT_EQ(figure(json, "unreadableSectors"), (written - 8 * kMiB) / kSectorBytes);
        EXPECT_EQ(json.value("verdict", ""), "data-lost");
        EXPECT_NE(run.err.find("cannot read"), std::string::npos) << run.err;
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
}

// A drive the check cannot write is refused with the reason, before
// anything is written.
TEST(FaultCapacityCheck, AReadOnlyDriveIsRefusedWithTheReason)
{
    MountedFileSystem fs({FsKind::Ext4, kRoomyMiB, true});
    if (!fs.mounted()) GTEST_SKIP() << fs.why();
    const ChildResult run = runCheck(fs, {"--json"});
    EXPECT_EQ(run.exitStatus, 1);
    const test::json json = checkJson(run);
    EXPECT_FALSE(json.value("tested", true));
    EXPECT_EQ(json.value("verdictText", ""), "Not checked: Cannot create the work directory in " +
                                                 fs.mountPoint() + ": Read-only file system");
}

// SIGINT while the runner writes and while it reads back: it says what it
// found so far, ends with 130, and nothing is left; a keep run stopped
// while it writes keeps nothing either. The write goes at 20 MB/s, and
// every read request waits 5 ms, so that the signal lands inside the phase
// its progress line (on a terminal) names.
TEST(FaultCapacityCheck, SigintInEitherPhaseLeavesNothing)
{
    const struct {
        const char* phase;
        const char* slow;
        const char* pace;
        std::vector<std::string> args;
        const char* waitFor;
        const char* said;
    } cases[] = {
        {"write", "", "write=20@0", {}, "Capacity check write (1/2)", "Stopped: "},
        {"read-back", "read=5", "", {}, "Capacity check read-back (2/2)", "Stopped: "},
        {"keep", "", "write=20@0", {"--keep"}, "Capacity check write (1/1)", "Stopped: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        MountedFileSystem fs(FsRequest{.kind = FsKind::Slowed,
                                       .sizeMiB = kRoomyMiB,
                                       .slowOperations = c.slow,
                                       .pace = c.pace});
        if (!fs.mounted()) GTEST_SKIP() << fs.why();
        const TreeState before = TreeState::of(fs.mountPoint());
        std::vector<std::string> args{"--profile", "verify", "--drive", fs.mountPoint()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ChildOptions options = runnerOptions(args);
        options.stderrOnTerminal = true;
        ChildProcess program(options);
        const bool reached = program.pumpUntil(
            [&] {
                (void)fs.fuseLog();
                return program.err().find(c.waitFor) != std::string::npos;
            },
            120000);
        ASSERT_TRUE(reached) << program.err();
        program.signal(SIGINT);
        while (!program.outputClosed()) {
            (void)fs.fuseLog();
            program.pump(50);
        }
        const ChildResult result = program.wait(60);
        EXPECT_EQ(result.exitStatus, 128 + SIGINT) << result.err << result.out;
        EXPECT_EQ(result.out.rfind(c.said, 0), 0u) << result.out;
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
}

}  // namespace
}  // namespace velmora::faults
