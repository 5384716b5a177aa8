// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The capacity check on real file systems: an ext4 image on a direct-I/O
// loop device and a FAT image (through fusefat where the kernel has no
// vfat) are genuine, every sector ok, the ext4's read-back proven by the
// drive's counters. Over an ext4 image slowfs lies as fake drives do: a
// drive that wraps is a fake of the size it wraps at, one whose writes past
// its size vanish has exactly those sectors corrupted, flipped bits are
// exactly the changed sectors, and a drive's own cache passes a read-back
// right after the write but is caught by keeping the files across a
// remount. A drive that fills early, one that fails its reads, a stop and
// SIGINT (to the check's program, bench/capacity_check_main.cpp) leave
// nothing but a keep run's files.

#include <signal.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/platform/byte_units.h"
#include "engine/platform/platform_file.h"
#include "engine/platform/tick_source.h"
#include "engine/run/leftovers.h"
#include "engine/verify/capacity_check.h"
#include "engine/verify/capacity_verdict.h"
#include "engine/verify/sector_pattern.h"
#include "mounted_fs.h"
#include "runner.h"
#include "tests/support/built_path.h"
#include "tests/support/scratch_dir.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

class QuietHost final : public CapacityCheckHost {
public:
    void enableControls(bool) override {}
};

// A check of all the free space above the reserve, sampled every 100 ms,
// on a thread of its own while this one reads what slowfs says: its pipe
// must not fill while a request of the check's waits for it.
CapacityCheckOutcome check(MountedFileSystem& fs, CapacityMode mode = CapacityMode::Check)
{
    CapacityCheckOutcome outcome;
    std::atomic<bool> done{false};
    std::thread checking([&] {
        SystemFiles files;
        SystemTick tick;
        CapacityCheckEnvironment env{{files, tick}};
        env.intervalMs = 100;
        CapacitySettings settings;
        settings.keep = mode == CapacityMode::Keep;
        settings.verifyKept = mode == CapacityMode::VerifyKept;
        QuietHost host;
        RunRequest request;
        request.driveRoot = fs.mountPoint();
        outcome = runCapacityCheck(host, request, settings, env);
        done = true;
    });
    while (!done) {
        (void)fs.fuseLog();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    checking.join();
    return outcome;
}

std::string failuresOf(const CapacityCheckOutcome& outcome)
{
    std::string text;
    for (const RunFailure& failure : outcome.failures) text += failure.message + "\n";
    return text;
}

uint64_t sectorsOf(uint64_t bytes)
{
    return bytes / kSectorBytes;
}

TEST(FaultCapacityCheck, OnRealFileSystemsEverySectorComesBackOk)
{
    for (const FsKind kind : {FsKind::Ext4, FsKind::Vfat}) {
        MountedFileSystem fs({kind, kRoomyMiB});
        SCOPED_TRACE(fs.name());
        if (!fs.mounted()) GTEST_SKIP() << fs.why();
        const TreeState before = TreeState::of(fs.mountPoint());
        const CapacityCheckOutcome outcome = check(fs);
        EXPECT_FALSE(outcome.hasErrors()) << failuresOf(outcome);
        EXPECT_EQ(capacityVerdict(outcome), CapacityVerdict::Genuine)
            << capacityVerdictText(outcome);
        EXPECT_GT(outcome.writtenBytes, 32 * kMiB);
        EXPECT_EQ(outcome.readBytes, outcome.writtenBytes);
        EXPECT_EQ(outcome.tally.counts()[SectorClass::Ok], sectorsOf(outcome.writtenBytes));
        EXPECT_EQ(capacityExitStatus(outcome), kCapacityIntactStatus);
        if (fs.name() == "vfat (fusefat)") {
            EXPECT_EQ(outcome.readCache.verdict, CacheVerdict::Unverified)
                << outcome.readCache.reason;
        } else {
            EXPECT_EQ(outcome.readCache.verdict, CacheVerdict::Bypassed);
            EXPECT_TRUE(outcome.readCache.reason.starts_with("proven: the "))
                << outcome.readCache.reason;
        }
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
}

struct Fake {
    const char* lies;
    uint32_t imageMiB;
    std::function<void(const CapacityCheckOutcome&)> expect;
};

const Fake kFakes[] = {
    {"wrap=64M", 256,
     [](const CapacityCheckOutcome& outcome) {
         EXPECT_EQ(capacityVerdict(outcome), CapacityVerdict::FakeWrapping);
         EXPECT_NEAR(static_cast<double>(usableCapacityBytes(outcome)), 64.0 * kMiB, 1.0 * kMiB);
         EXPECT_GT(outcome.tally.counts()[SectorClass::Overwritten], 0u);
         EXPECT_EQ(capacityVerdictText(outcome),
                   "Fake: only 67.1 MB are real \u2014 writes past them wrap to the start (the "
                   "rest overwritten)");
     }},
    {"limbo=64M", 256,
     [](const CapacityCheckOutcome& outcome) {
         const SectorCounts& counts = outcome.tally.counts();
         EXPECT_EQ(counts[SectorClass::Corrupted], sectorsOf(outcome.writtenBytes - 64 * kMiB));
         EXPECT_EQ(counts.bad(), counts[SectorClass::Corrupted]);
         EXPECT_EQ(outcome.tally.firstBadBytes(), 64 * kMiB);
         EXPECT_EQ(capacityVerdict(outcome), CapacityVerdict::FakeLosing);
         EXPECT_EQ(usableCapacityBytes(outcome), 64 * kMiB);
     }},
    {"flip=1000", kRoomyMiB,
     [](const CapacityCheckOutcome& outcome) {
         const SectorCounts& counts = outcome.tally.counts();
         EXPECT_EQ(counts[SectorClass::Changed], sectorsOf(outcome.writtenBytes) / 1000);
         EXPECT_EQ(counts.bad(), counts[SectorClass::Changed]);
         EXPECT_EQ(outcome.tally.firstBadBytes(), 999 * kSectorBytes);
         EXPECT_EQ(capacityVerdict(outcome), CapacityVerdict::DataLost);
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
        const CapacityCheckOutcome outcome = check(fs);
        EXPECT_GT(outcome.writtenBytes, 32 * kMiB) << failuresOf(outcome);
        EXPECT_TRUE(outcome.readBackComplete);
        EXPECT_EQ(outcome.tally.counts().total(), sectorsOf(outcome.writtenBytes));
        EXPECT_EQ(capacityExitStatus(outcome), kCapacityDataLostStatus);
        fake.expect(outcome);
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
}

// The drive keeps its last 8 MiB in memory: a read-back right after the
// write finds everything intact and says its cache cannot be ruled out; the
// files kept across a remount come back with those 8 MiB lost.
TEST(FaultCapacityCheck, ADrivesOwnCacheIsCaughtByKeepingTheFilesAcrossARemount)
{
    const FsRequest request{
        .kind = FsKind::Slowed, .sizeMiB = kRoomyMiB, .slowOperations = "", .lies = "cache=8"};
    MountedFileSystem fs(request);
    if (!fs.mounted()) GTEST_SKIP() << fs.why();
    const TreeState before = TreeState::of(fs.mountPoint());
    const CapacityCheckOutcome plain = check(fs);
    EXPECT_EQ(capacityVerdict(plain), CapacityVerdict::Genuine) << capacityVerdictText(plain);
    EXPECT_EQ(plain.driveCache, DriveCacheCheck::NotRuledOut);
    EXPECT_TRUE(driveCacheText(plain).starts_with("the drive's own cache cannot be ruled out"));

    MountedFileSystem drive(request);
    ASSERT_TRUE(drive.mounted()) << drive.why();
    const TreeState driveBefore = TreeState::of(drive.mountPoint());
    const CapacityCheckOutcome kept = check(drive, CapacityMode::Keep);
    ASSERT_EQ(capacityVerdict(kept), CapacityVerdict::Kept) << failuresOf(kept);
    ASSERT_TRUE(drive.remount()) << drive.why();
    const std::vector<Leftover> waiting = findLeftovers(drive.mountPoint());
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_TRUE(waiting[0].waitingToBeVerified);
    const CapacityCheckOutcome verified = check(drive, CapacityMode::VerifyKept);
    EXPECT_EQ(verified.driveCache, DriveCacheCheck::Remounted);
    EXPECT_EQ(verified.readBytes, kept.writtenBytes);
    EXPECT_EQ(verified.tally.counts()[SectorClass::Corrupted], sectorsOf(8 * kMiB));
    EXPECT_EQ(verified.tally.counts().bad(), sectorsOf(8 * kMiB));
    EXPECT_EQ(verified.tally.firstBadBytes(), kept.writtenBytes - 8 * kMiB);
    EXPECT_EQ(capacityExitStatus(verified), kCapacityDataLostStatus);
    EXPECT_TRUE(findLeftovers(drive.mountPoint()).empty());
    EXPECT_EQ(treeDifference(driveBefore, TreeState::of(drive.mountPoint())), "");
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
        const CapacityCheckOutcome outcome = check(fs);
        EXPECT_TRUE(outcome.filledEarly) << failuresOf(outcome);
        EXPECT_EQ(outcome.writtenBytes, 16 * kMiB);
        EXPECT_EQ(capacityVerdict(outcome), CapacityVerdict::Genuine)
            << capacityVerdictText(outcome);
        EXPECT_NE(failuresOf(outcome).find("No space left on device"), std::string::npos);
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
    {
        MountedFileSystem fs(FsRequest{.kind = FsKind::Slowed,
                                       .sizeMiB = kRoomyMiB,
                                       .slowOperations = "",
                                       .failures = "read=EIO@8M"});
        ASSERT_TRUE(fs.mounted()) << fs.why();
        const TreeState before = TreeState::of(fs.mountPoint());
        const CapacityCheckOutcome outcome = check(fs);
        const SectorCounts& counts = outcome.tally.counts();
        EXPECT_EQ(outcome.readBytes, outcome.writtenBytes);
        EXPECT_EQ(counts[SectorClass::Ok], sectorsOf(8 * kMiB));
        EXPECT_EQ(counts[SectorClass::Unreadable], sectorsOf(outcome.writtenBytes - 8 * kMiB));
        EXPECT_EQ(capacityVerdict(outcome), CapacityVerdict::DataLost);
        EXPECT_NE(failuresOf(outcome).find("cannot read"), std::string::npos)
            << failuresOf(outcome);
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
}

// A drive the check cannot write is refused with the reason, before
// anything is written.
TEST(FaultCapacityCheck, AReadOnlyDriveIsRefusedWithTheReason)
{
    MountedFileSystem fs({FsKind::Ext4, kRoomyMiB, true});
    if (!fs.mounted()) GTEST_SKIP() << fs.why();
    const CapacityCheckOutcome outcome = check(fs);
    EXPECT_FALSE(outcome.tested);
    EXPECT_EQ(capacityVerdict(outcome), CapacityVerdict::NotChecked);
    EXPECT_EQ(capacityVerdictText(outcome), "Not checked: Cannot create the work directory in " +
                                                fs.mountPoint() + ": Read-only file system");
}

// SIGINT while the check's program writes and while it reads back: it ends
// with 130, and nothing is left. The write goes at 20 MB/s, and every read
// request waits 5 ms, so that the signal lands inside the phase.
TEST(FaultCapacityCheck, SigintInEitherPhaseLeavesNothing)
{
    const struct {
        const char* phase;
        const char* slow;
        const char* pace;
        const char* waitFor;
    } cases[] = {
        {"write", "", "write=20@0", "sample write"},
        {"read-back", "read=5", "", "sample read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        MountedFileSystem fs(FsRequest{.kind = FsKind::Slowed,
                                       .sizeMiB = kRoomyMiB,
                                       .slowOperations = c.slow,
                                       .pace = c.pace});
        if (!fs.mounted()) GTEST_SKIP() << fs.why();
        const TreeState before = TreeState::of(fs.mountPoint());
        ChildOptions options;
        options.argv = {test::builtPath("bench/velmora-capacity-check"), fs.mountPoint()};
        ChildProcess program(options);
        const bool reached = program.pumpUntil(
            [&] {
                (void)fs.fuseLog();  // slowfs must not wait on a full pipe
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
        EXPECT_TRUE(result.out.starts_with("Stopped: ")) << result.out;
        EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    }
}

}  // namespace
}  // namespace velmora::faults
