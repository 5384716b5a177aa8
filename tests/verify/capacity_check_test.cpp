// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The capacity check in the run frame on this machine's disk: with the real
// engine, genuine and every sector ok over several files, a stop in either
// direction, a keep run and the read-back of what it kept; with an engine of
// the test's own that makes the real transfers but lies where told, a drive
// that fills early, an unreadable spot the read-back goes past and a flipped
// bit; and refusals. Nothing is left but a keep run's files.

#include "engine/verify/capacity_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fstream>

#include "engine/platform/byte_units.h"
#include "engine/platform/tick_source.h"
#include "engine/run/leftovers.h"
#include "engine/verify/capacity_verdict.h"
#include "engine/verify/kept_mark.h"
#include "engine/verify/sector_pattern.h"
#include "tests/support/factory_of.h"
#include "tests/support/fakes.h"
#include "tests/support/local_disk_stack.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

class Host : public CapacityCheckHost {
public:
    std::vector<std::string> log;
    size_t samples = 0;
    size_t readSamples = 0;
    std::atomic<bool>* stopAtWrite = nullptr;  // set at the write's first sample
    std::atomic<bool>* stopAtRead = nullptr;   // at the read-back's
    void enableControls(bool enable) override { log.push_back("enable " + std::to_string(enable)); }
    void testStarting(const std::string& name, int number, int count) override
    {
        log.push_back("start " + name + " " + std::to_string(number) + "/" + std::to_string(count));
    }
    void sampleTaken(const SustainedSample&, bool readBack) override
    {
        ++(readBack ? readSamples : samples);
        std::atomic<bool>* stop = readBack ? stopAtRead : stopAtWrite;
        if (stop) stop->store(true);
    }
};

// Makes the transfers itself, one at a time with pread and pwrite, four
// blocks a job, and lies where told: the n-th write fails for want of room,
// the n-th read fails, one bit of the n-th read comes back flipped (1, 2,
// ...; 0: none).
class ScriptedDrive final : public DepthEngine {
public:
    uint64_t noRoomAtWrite = 0;
    uint64_t failAtRead = 0;
    uint64_t flipAtRead = 0;

    const char* name() const override { return "scripted"; }
    DepthMeasurement measure(const DepthJob& job) override
    {
        DepthMeasurement m;
        const uint32_t bytes = job.spec.blockBytes;
        const bool read = job.spec.direction == DepthDirection::Read;
        for (uint64_t block = job.startBlock; block < job.blockLimit && m.issued < 4; ++block) {
            const uint64_t offset = block * bytes;
            ++m.issued;
            ++m.completed;
            int64_t result = 0;
            if (read) {
                ++m_reads;
                result = m_reads == failAtRead ? -EIO : pread(job.fd, job.buffer, bytes, offset);
                if (m_reads == flipAtRead) job.buffer[1000] ^= 0x04;
            } else {
                ++m_writes;
                job.hook->beforeWrite(job.buffer, offset, bytes);
                result =
                    m_writes == noRoomAtWrite ? -ENOSPC : pwrite(job.fd, job.buffer, bytes, offset);
            }
            job.hook->transferEnded(job.buffer, read, offset, result);
            if (result != bytes) {
                m.operation = read ? "read" : "write";
                m.error = Errno(result < 0 ? static_cast<int>(-result) : EIO);
                break;
            }
            ++m.transfers;
            m.bytes += bytes;
        }
        m.elapsedNs = m.drainedNs = 1000000;
        return m;
    }

private:
    uint64_t m_writes = 0;
    uint64_t m_reads = 0;
};

struct Fixture {
    CapacityCheckOutcome run(CapacityMode mode = CapacityMode::Check)
    {
        CapacityCheckEnvironment env{{files, tick}};
        env.cancel = &cancel;
        env.probeStack = test::localDiskStack;
        CapacitySettings settings;
        settings.keep = mode == CapacityMode::Keep;
        settings.verifyKept = mode == CapacityMode::VerifyKept;
        settings.amountBytes = amountMiB * kMiB;
        env.fileBytes = 16 * kMiB;
        env.intervalMs = 20;
        env.seed = 1234;
        env.engine = engine;
        if (scripted) env.engineFactory = &factory;
        RunRequest request;
        request.driveRoot = scratch.path();
        return runCapacityCheck(host, request, settings, env);
    }
    test::ScratchDir scratch;
    SystemFiles real;
    test::FaultyFiles files{real};
    SystemTick tick;
    std::atomic<bool> cancel{false};
    Host host;
    ScriptedDrive drive;
    test::FactoryOf factory{&drive};
    bool scripted = false;
    DepthEngineChoice engine = DepthEngineChoice::Automatic;
    uint64_t amountMiB = 40;
};

std::string firstFailure(const CapacityCheckOutcome& outcome)
{
    return outcome.failures.empty() ? "" : outcome.failures.front().message;
}

// 40 MiB in files of 16, 16 and 8 MiB: every sector read back ok, in the
// places the files give them, both directions sampled, nothing left; with
// the engine chosen as a run chooses it (io_uring where the kernel allows
// it) and with the threads that stand in for io_uring, whose transfers can
// go past the end of a file and come round again.
TEST(CapacityCheck, OnThisMachinesDiskEverySectorComesBackOk)
{
    for (const DepthEngineChoice engine :
         {DepthEngineChoice::Automatic, DepthEngineChoice::Threads}) {
        SCOPED_TRACE(engine == DepthEngineChoice::Threads ? "threads" : "automatic");
        Fixture f;
        ASSERT_TRUE(f.scratch.made());
        f.engine = engine;
        const CapacityCheckOutcome outcome = f.run();
        EXPECT_FALSE(outcome.hasErrors()) << firstFailure(outcome);
        EXPECT_EQ(capacityVerdict(outcome), CapacityVerdict::Genuine)
            << capacityVerdictText(outcome);
        EXPECT_EQ(capacityVerdictText(outcome), "Genuine: 41.9 MB written and read back intact");
        ASSERT_EQ(outcome.files.size(), 3u);
        EXPECT_EQ(outcome.files[1].firstByte, 16 * kMiB);
        EXPECT_EQ(outcome.files[2].bytes, 8 * kMiB);
        EXPECT_EQ(outcome.writtenBytes, 40 * kMiB);
        EXPECT_EQ(outcome.readBytes, 40 * kMiB);
        EXPECT_EQ(outcome.tally.counts()[SectorClass::Ok], 40 * kMiB / kSectorBytes);
        EXPECT_EQ(outcome.tally.counts().bad(), 0u);
        EXPECT_EQ(usableCapacityBytes(outcome), 40 * kMiB);
        ASSERT_EQ(outcome.map.cells().size(), 40u);
        EXPECT_EQ(outcome.map.cells()[39][SectorClass::Ok], kMiB / kSectorBytes);
        EXPECT_FALSE(outcome.engine.empty());
        EXPECT_EQ(f.host.samples, outcome.writeSamples.size());
        EXPECT_EQ(f.host.readSamples, outcome.readSamples.size());
        ASSERT_FALSE(outcome.readSamples.empty());
        EXPECT_EQ(outcome.readSamples.back().bytesWritten, 40 * kMiB);
        EXPECT_GT(outcome.writeMbPerSec, 0);
        EXPECT_GT(outcome.readMbPerSec, 0);
        EXPECT_LT(outcome.residentShare.value_or(1), 0.01) << "the pages were dropped";
        EXPECT_EQ(outcome.driveCache, DriveCacheCheck::NotRuledOut);
        EXPECT_EQ(f.host.log,
                  (std::vector<std::string>{"enable 0", "start Capacity check write 1/2",
                                            "start Capacity check read-back 2/2", "enable 1"}));
        EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
    }
}

// A stop in the write or the read-back ends the check there with what it
// found so far, and nothing is left.
TEST(CapacityCheck, AStopEndsTheCheckAndLeavesNothing)
{
    for (const bool inReadBack : {false, true}) {
        SCOPED_TRACE(inReadBack ? "in the read-back" : "in the write");
        Fixture f;
        f.amountMiB = 64;
        (inReadBack ? f.host.stopAtRead : f.host.stopAtWrite) = &f.cancel;
        const CapacityCheckOutcome outcome = f.run();
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_EQ(capacityExitStatus(outcome), kCapacityIntactStatus);
        const std::string text = capacityVerdictText(outcome);
        if (inReadBack) {
            EXPECT_EQ(outcome.writtenBytes, 64 * kMiB);
            EXPECT_LT(outcome.readBytes, 64 * kMiB);
            EXPECT_EQ(capacityVerdict(outcome), CapacityVerdict::Incomplete) << text;
            EXPECT_EQ(outcome.tally.counts().bad(), 0u);
        } else {
            EXPECT_LT(outcome.writtenBytes, 64 * kMiB);
            EXPECT_EQ(outcome.readBytes, 0u);
            EXPECT_TRUE(text.ends_with("written, nothing read back")) << text;
        }
        EXPECT_TRUE(text.starts_with("Stopped: ")) << text;
        EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
    }
}

// The drive takes six blocks and then has no room: the write ends there, the
// file cut back to them, and the read-back reads what was written.
TEST(CapacityCheck, ADriveThatFillsEarlyHasWhatItTookReadBack)
{
    Fixture f;
    f.scripted = true;
    f.drive.noRoomAtWrite = 7;
    const CapacityCheckOutcome outcome = f.run();
    EXPECT_TRUE(outcome.filledEarly);
    EXPECT_EQ(outcome.writtenBytes, 6 * kMiB);
    ASSERT_EQ(outcome.files.size(), 1u);
    EXPECT_EQ(outcome.files[0].bytes, 6 * kMiB);
    EXPECT_EQ(firstFailure(outcome), "Capacity check: cannot write " + outcome.files[0].path +
                                         ": No space left on device");
    EXPECT_EQ(outcome.readBytes, 6 * kMiB);
    EXPECT_EQ(capacityVerdict(outcome), CapacityVerdict::Genuine);
    const std::vector<std::string> lines = capacityReportLines(outcome);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "The drive was full after 6.3 MB of the 41.9 MB it had free"),
              lines.end());
    EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
}

// A read that fails is made again a page at a time: the two pages that fail
// again are 16 unreadable sectors, the rest of the block is classed, and the
// read-back goes on to the end. A bit flipped in another read is one changed
// sector.
TEST(CapacityCheck, TheReadBackGoesPastAnUnreadableSpotAndCountsAFlippedBit)
{
    Fixture f;
    f.scripted = true;
    f.drive.failAtRead = 3;
    f.drive.flipAtRead = 6;
    int salvageReads = 0;
    f.files.fault = [&](test::Call call, const std::string&, int) {
        return call == test::Call::Read && ++salvageReads <= 2 ? EIO : 0;
    };
    const CapacityCheckOutcome outcome = f.run();
    const SectorCounts& counts = outcome.tally.counts();
    EXPECT_EQ(counts[SectorClass::Unreadable], 16u);
    EXPECT_EQ(counts[SectorClass::Changed], 1u);
    EXPECT_EQ(counts[SectorClass::Ok], 40 * kMiB / kSectorBytes - 17);
    EXPECT_EQ(outcome.readBytes, 40 * kMiB);
    EXPECT_TRUE(outcome.readBackComplete);
    EXPECT_EQ(outcome.tally.firstBadBytes(), 2 * kMiB);
    EXPECT_EQ(capacityVerdictText(outcome),
              "Data lost: 1 sector changed and 16 unreadable, the first at 2.1 MB");
    EXPECT_EQ(capacityExitStatus(outcome), kCapacityDataLostStatus);
    EXPECT_EQ(firstFailure(outcome),
              "Capacity check: cannot read " + outcome.files[0].path + ": Input/output error");
    EXPECT_EQ(outcome.map.cells()[2][SectorClass::Unreadable], 16u);
    EXPECT_EQ(outcome.map.cells()[5][SectorClass::Changed], 1u);
    EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
}

// A keep run leaves its files and their mark, which the leftovers rule names
// as waiting; another keep is refused while they wait; the read-back of the
// kept files (on the same mount: the drive's own cache is not ruled out)
// finds them intact and removes them, and there is then nothing to verify.
TEST(CapacityCheck, AKeepRunsFilesWaitUntilTheyAreReadBackAndRemoved)
{
    Fixture f;
    f.amountMiB = 24;
    const CapacityCheckOutcome kept = f.run(CapacityMode::Keep);
    EXPECT_FALSE(kept.hasErrors()) << firstFailure(kept);
    EXPECT_EQ(capacityVerdict(kept), CapacityVerdict::Kept);
    EXPECT_TRUE(kept.leftovers.empty()) << "its own files are no earlier run's";
    const std::string directory = kept.keptDirectory;
    const std::string name = directory.substr(f.scratch.path().size() + 1);
    EXPECT_EQ(f.scratch.tree(),
              (std::vector<std::string>{name, name + "/VELMORA.000", name + "/VELMORA.001",
                                        name + "/VELMORA.KEPT"}));
    const std::vector<Leftover> found = findLeftovers(f.scratch.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].waitingToBeVerified);
    EXPECT_EQ(found[0].bytes, 24 * kMiB);

    const CapacityCheckOutcome again = f.run(CapacityMode::Keep);
    EXPECT_FALSE(again.tested);
    EXPECT_EQ(firstFailure(again), "A capacity check's kept files already wait to be verified in " +
                                       directory + ": verify them first");

    const CapacityCheckOutcome verified = f.run(CapacityMode::VerifyKept);
    EXPECT_FALSE(verified.hasErrors()) << firstFailure(verified);
    EXPECT_EQ(verified.keptDirectory, directory);
    EXPECT_EQ(verified.seed, 1234u);
    EXPECT_EQ(capacityVerdictText(verified), "Genuine: 25.2 MB written and read back intact");
    EXPECT_EQ(verified.tally.counts()[SectorClass::Ok], 24 * kMiB / kSectorBytes);
    if (const std::optional<MountId> mount = mountIdOf(f.scratch.path()); mount && mount->unique) {
        EXPECT_EQ(verified.driveCache, DriveCacheCheck::NotRemounted);
    }
    EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});

    const CapacityCheckOutcome none = f.run(CapacityMode::VerifyKept);
    EXPECT_FALSE(none.tested);
    EXPECT_EQ(firstFailure(none),
              "No capacity check's kept files wait to be verified in " + f.scratch.path());
}

// A keep run that is stopped keeps nothing.
TEST(CapacityCheck, AStoppedKeepRunLeavesNothing)
{
    Fixture f;
    f.host.stopAtWrite = &f.cancel;
    const CapacityCheckOutcome outcome = f.run(CapacityMode::Keep);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.keptDirectory.empty());
    EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
}

// Kept files whose mark is damaged (a fake that wraps writes the files over
// it) are read back by what their first sector tells, said so, and removed;
// with the first MiB of the first file damaged too, nothing tells how they
// were written: they are neither read back nor removed.
TEST(CapacityCheck, KeptFilesWithADamagedMarkAreReadBackByWhatTheFilesTell)
{
    for (const bool firstFileDamaged : {false, true}) {
        SCOPED_TRACE(firstFileDamaged ? "the first file damaged too" : "the mark damaged");
        Fixture f;
        f.amountMiB = 4;
        const CapacityCheckOutcome kept = f.run(CapacityMode::Keep);
        ASSERT_FALSE(kept.keptDirectory.empty()) << firstFailure(kept);
        const std::string mark = kept.keptDirectory + "/" + kKeptMarkName;
        std::ofstream(mark, std::ios::trunc) << "not a mark\n";
        if (firstFileDamaged) {
            std::fstream first(kept.keptDirectory + "/VELMORA.000",
                               std::ios::in | std::ios::out | std::ios::binary);
            first << std::string(kMiB, 'x');
        }
        const CapacityCheckOutcome verified = f.run(CapacityMode::VerifyKept);
        if (firstFileDamaged) {
            EXPECT_EQ(firstFailure(verified),
                      "Cannot read the kept files' mark " + mark + ": Invalid argument");
            EXPECT_EQ(verified.readBytes, 0u);
            EXPECT_EQ(findLeftovers(f.scratch.path()).size(), 1u);
        } else {
            EXPECT_EQ(firstFailure(verified), "");
            EXPECT_TRUE(verified.markLost);
            EXPECT_EQ(verified.seed, kept.seed);
            EXPECT_EQ(verified.tally.counts()[SectorClass::Ok], 4 * kMiB / kSectorBytes);
            EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
        }
    }
}

// No room above the reserve: refused with the reason, nothing written.
TEST(CapacityCheck, ADriveWithoutRoomIsRefusedWithTheReason)
{
    Fixture f;
    f.files.freeSpaceAnswer = SpaceInfo{70 * kMiB, 4096 * kMiB};
    const CapacityCheckOutcome outcome = f.run();
    EXPECT_EQ(outcome.writtenBytes, 0u);
    EXPECT_EQ(capacityVerdict(outcome), CapacityVerdict::NotChecked);
    EXPECT_NE(firstFailure(outcome).find("the 40 MB capacity check"), std::string::npos)
        << firstFailure(outcome);
    EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmora
