// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The sustained write: with an engine that slows after a set amount and a
// /sys tree whose NVMe drive heats (the timeline, the cache's end, the
// temperatures, throttling), ended by the time limit, by a stop and by a
// failed transfer; refused for room; and for real on this machine, read back,
// leaving nothing behind.

#include "engine/sustained/sustained_run.h"
#include "engine/platform/byte_units.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/platform/tick_source.h"
#include "tests/support/factory_of.h"
#include "tests/support/fakes.h"
#include "tests/support/local_disk_stack.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

class Host : public SustainedRunHost {
public:
    std::vector<std::string> log;
    size_t samples = 0;
    size_t readSamples = 0;
    void enableControls(bool enable) override { log.push_back("enable " + std::to_string(enable)); }
    void testStarting(const std::string& name, int, int) override
    {
        log.push_back("start " + name);
    }
    void sampleTaken(const SustainedSample&, bool readBack) override
    {
        ++(readBack ? readSamples : samples);
    }
};

// Writes nothing: each interval "completes" 100 MiB at 1000 MB/s up to
// slowAfterMiB and 300 MB/s after it, heats the drive's Composite sensor
// 2 °C an interval from 45 °C, and at failAtInterval fails its write.
class ScriptedEngine final : public DepthEngine {
public:
    uint64_t slowAfterMiB = 1000;
    uint64_t slowFromInterval = 0;  // 1, 2, ...: slow from then on instead; 0: after slowAfterMiB
    size_t failAtInterval = 0;      // 1, 2, ...; 0: none
    std::filesystem::path temperatureFile;
    std::atomic<bool>* stopAt5 = nullptr;
    double pacedMbPerSec = 0;  // not 0: each interval moves what its time allows at this speed
    std::vector<DepthJob> jobs;

    const char* name() const override { return "scripted"; }
    DepthMeasurement measure(const DepthJob& job) override
    {
        jobs.push_back(job);
        const bool slow =
            slowFromInterval ? jobs.size() >= slowFromInterval : job.startBlock >= slowAfterMiB;
        DepthMeasurement m;
        const double bytesPerSecond = pacedMbPerSec > 0 ? pacedMbPerSec * 1e6
                                      : slow            ? 300e6
                                                        : 1000e6;
        const uint64_t wanted =
            pacedMbPerSec > 0
                ? std::max<uint64_t>(1, static_cast<uint64_t>(bytesPerSecond *
                                                              static_cast<double>(job.durationNs) /
                                                              1e9 / kMiB))
                : 100;
        const uint64_t blocks = std::min<uint64_t>(wanted, job.blockLimit - job.startBlock);
        m.transfers = m.issued = m.completed = blocks;
        m.bytes = blocks * kMiB;
        m.elapsedNs = static_cast<uint64_t>(static_cast<double>(m.bytes) / bytesPerSecond * 1e9);
        for (uint64_t i = 0; i < blocks; ++i) m.latency.add(1000000 + i);
        if (!temperatureFile.empty())
            std::ofstream(temperatureFile)
                << (45 + 2 * static_cast<int>(jobs.size())) * 1000 << "\n";
        if (jobs.size() == failAtInterval) {
            m.operation = "write";
            m.error = Errno(ENOSPC);
        }
        if (stopAt5 && jobs.size() == 5) stopAt5->store(true);
        return m;
    }
};

StorageStack nvmeStack(const std::string&)
{
    StorageStack stack = test::localDiskStack("");
    BlockDevice disk;
    disk.kind = BlockKind::Disk;
    disk.name = "nvme0n1";
    stack.chain.push_back(disk);
    return stack;
}

struct Fixture {
    Fixture()
    {
        const std::filesystem::path hwmon =
            std::filesystem::path(sys.path()) / "sys/class/block/nvme0n1/device/hwmon1";
        std::filesystem::create_directories(hwmon);
        std::ofstream(hwmon / "temp1_label") << "Composite\n";
        std::ofstream(hwmon / "temp1_max") << "80000\n";
        std::ofstream(hwmon / "temp1_input") << "45000\n";
        engine.temperatureFile = hwmon / "temp1_input";
        tick.onRead = [](test::ManualTick& clock) { clock.advance(100); };
    }
    SustainedRunOutcome run()
    {
        SustainedRunEnvironment env{{files, tick}};
        env.cancel = &cancel;
        env.probeStack = nvmeStack;
        env.engineFactory = &factory;
        env.sysRoot = SystemRoot{sys.path()};
        env.seed = 7;
        SustainedSettings settings;
        settings.amountBytes = amountMiB * kMiB;
        settings.maxSeconds = maxSeconds;
        settings.readBack = readBack;
        return runSustainedWrite(host, {scratch.path()}, settings, env);
    }
    test::ScratchDir scratch;
    test::ScratchDir sys;
    SystemFiles real;
    test::FaultyFiles files{real};
    test::ManualTick tick;
    std::atomic<bool> cancel{false};
    ScriptedEngine engine;
    test::FactoryOf factory{&engine};
    Host host;
    uint64_t amountMiB = 3000;
    uint32_t maxSeconds = 600;
    bool readBack = false;
};

// 3000 MiB, slower after 1000: thirty intervals, the cache's end at the
// eleventh with 1000 MiB written, the speeds either side, the Composite
// sensor's rise with its warning threshold, the intervals over it that were
// not slower than their part not throttled; each interval goes on where the
// last ended and stops at the amount; nothing is left.
TEST(SustainedRun, TheTimelineFindsTheCacheEndAndTheTemperatures)
{
    Fixture f;
    const SustainedRunOutcome outcome = f.run();
    EXPECT_TRUE(outcome.tested);
    EXPECT_FALSE(outcome.hasErrors())
        << (outcome.failures.empty() ? "" : outcome.failures[0].message);
    EXPECT_EQ(outcome.engine, "scripted");
    EXPECT_EQ(outcome.targetBytes, 3000 * kMiB);
    ASSERT_EQ(outcome.samples.size(), 30u);
    EXPECT_EQ(f.host.samples, 30u);
    EXPECT_EQ(outcome.samples.back().bytesWritten, 3000 * kMiB);
    for (size_t i = 0; i < f.engine.jobs.size(); ++i) {
        EXPECT_EQ(f.engine.jobs[i].startBlock, 100 * i);
        EXPECT_EQ(f.engine.jobs[i].blockLimit, 3000u);
        EXPECT_EQ(f.engine.jobs[i].spec.blockBytes, kMiB);
        EXPECT_EQ(f.engine.jobs[i].spec.queueDepth, 8u);
        EXPECT_EQ(f.engine.jobs[i].spec.direction, DepthDirection::Write);
    }
    const WriteCacheFindings& found = outcome.findings;
    ASSERT_TRUE(found.cacheEndInterval.has_value());
    EXPECT_EQ(*found.cacheEndInterval, 10u);
    EXPECT_EQ(found.cacheBytes, 1000 * kMiB);
    EXPECT_NEAR(found.inCacheMbPerSec, 1000, 0.01);
    EXPECT_NEAR(*found.afterCacheMbPerSec, 300, 0.01);
    ASSERT_EQ(outcome.sensors.size(), 1u);
    EXPECT_EQ(outcome.sensors[0].label, "nvme0n1 Composite");
    EXPECT_DOUBLE_EQ(outcome.sensors[0].warningCelsius, 80);
    EXPECT_DOUBLE_EQ(outcome.samples[0].celsius[0], 47);
    EXPECT_DOUBLE_EQ(outcome.samples[29].celsius[0], 105);
    EXPECT_TRUE(found.throttledIntervals.empty())
        << "after the cache, 300 MB/s is its part's median";
    EXPECT_EQ(f.host.log,
              (std::vector<std::string>{"enable 0", "start Sustained write", "enable 1"}));
    EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
}

// A drive that slows for good once it reaches its warning temperature (80 °C
// at the 18th interval): the drop shows as the cache's end and each hot
// interval as throttled.
TEST(SustainedRun, ADriveThatSlowsWhenHotIsMarkedThrottled)
{
    Fixture f;
    f.engine.slowFromInterval = 18;
    const SustainedRunOutcome outcome = f.run();
    const WriteCacheFindings& found = outcome.findings;
    ASSERT_TRUE(found.cacheEndInterval.has_value());
    EXPECT_EQ(*found.cacheEndInterval, 17u);
    ASSERT_FALSE(found.throttledIntervals.empty());
    EXPECT_EQ(found.throttledIntervals.front(), 17u);
    EXPECT_EQ(found.throttledIntervals.size(), outcome.samples.size() - 17);
    EXPECT_GE(outcome.samples[17].celsius[0], 80);
}

// The time limit, a stop and a failed transfer each end the write with the
// samples so far; the read-back reads what was written.
TEST(SustainedRun, EndsThatKeepTheSamplesSoFar)
{
    {
        Fixture f;
        f.maxSeconds = 1;  // the clock moves 100 ms at every reading
        const SustainedRunOutcome outcome = f.run();
        EXPECT_TRUE(outcome.timeLimitReached);
        EXPECT_FALSE(outcome.samples.empty());
        EXPECT_LT(outcome.samples.size(), 30u);
        EXPECT_FALSE(outcome.hasErrors());
        EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
    }
    {
        Fixture f;
        f.engine.stopAt5 = &f.cancel;
        const SustainedRunOutcome outcome = f.run();
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_EQ(outcome.samples.size(), 5u);
        EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
    }
    {
        Fixture f;
        f.engine.failAtInterval = 4;
        const SustainedRunOutcome outcome = f.run();
        EXPECT_EQ(outcome.samples.size(), 4u);
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_NE(outcome.failures[0].message.find("No space left on device"), std::string::npos)
            << outcome.failures[0].message;
        EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
    }
    {
        Fixture f;
        f.amountMiB = 500;
        f.readBack = true;
        const SustainedRunOutcome outcome = f.run();
        EXPECT_EQ(outcome.samples.size(), 5u);
        ASSERT_EQ(outcome.readSamples.size(), 5u);
        EXPECT_EQ(f.host.readSamples, 5u);
        EXPECT_EQ(f.engine.jobs.back().spec.direction, DepthDirection::Read);
        EXPECT_EQ(outcome.readSamples.back().bytesWritten, 500 * kMiB);
    }
}

// A drive that writes 1 GiB in half a second with a second asked for each
// interval: the write cuts its intervals (the first the shortest, none under
// 10 ms) so that it gives the 30 samples a finding needs; a drive too slow
// for that keeps the interval asked for.
TEST(SustainedRun, IntervalsShortenSoAWriteGivesThirtySamples)
{
    for (const double mbPerSec : {2000.0, 20.0}) {
        SCOPED_TRACE(mbPerSec);
        Fixture f;
        f.amountMiB = 1024;
        f.engine.pacedMbPerSec = mbPerSec;
        const SustainedRunOutcome outcome = f.run();
        ASSERT_FALSE(f.engine.jobs.empty());
        EXPECT_EQ(f.engine.jobs.front().durationNs, 10'000'000u);
        uint64_t shortest = UINT64_MAX;
        for (const DepthJob& job : f.engine.jobs) shortest = std::min(shortest, job.durationNs);
        EXPECT_GE(shortest, 10'000'000u);
        if (mbPerSec > 1000) {
            EXPECT_GE(outcome.samples.size(), 30u);
            EXPECT_FALSE(outcome.findings.tooFewIntervals);
        } else {
            EXPECT_EQ(f.engine.jobs.back().durationNs, 1'000'000'000u);
        }
    }
}

// A file system that took the data into memory and fails to write it out:
// the write's end says so, not success, and nothing is left.
TEST(SustainedRun, AFailureWritingOutTheDataIsNotASuccess)
{
    Fixture f;
    f.amountMiB = 300;
    f.readBack = true;
    f.files.fault = [](test::Call call, const std::string&, int) {
        return call == test::Call::Flush ? EIO : 0;
    };
    const SustainedRunOutcome outcome = f.run();
    EXPECT_EQ(outcome.samples.size(), 3u);
    EXPECT_TRUE(outcome.readSamples.empty()) << "nothing read back of what did not reach the drive";
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_NE(outcome.failures[0].message.find("Cannot write the work file"), std::string::npos);
    EXPECT_NE(outcome.failures[0].message.find("Input/output error"), std::string::npos)
        << outcome.failures[0].message;
    EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
}

TEST(SustainedRun, ADriveWithoutRoomIsRefusedBeforeAnythingIsWritten)
{
    Fixture f;
    f.files.freeSpaceAnswer = SpaceInfo{100ull << 20, 1ull << 30};
    const SustainedRunOutcome outcome = f.run();
    EXPECT_TRUE(f.engine.jobs.empty());
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].message,
              "Not enough free space in " + f.scratch.path() +
                  " for the 3000 MB sustained write: 100 MB free, 64 MB kept free");
    EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
}

// On this machine's drive with the real engine: 64 MiB in 50 ms intervals,
// read back; the samples add up, the data reached the file, nothing is left.
TEST(SustainedRun, ARealWriteOnThisMachine)
{
    test::ScratchDir scratch;
    SystemFiles files;
    SystemTick tick;
    Host host;
    SustainedRunEnvironment env{{files, tick}};
    env.probeStack = test::localDiskStack;
    SustainedSettings settings;
    settings.amountBytes = 64 * kMiB;
    settings.intervalMs = 50;
    settings.readBack = true;
    const SustainedRunOutcome outcome = runSustainedWrite(host, {scratch.path()}, settings, env);
    EXPECT_FALSE(outcome.hasErrors())
        << (outcome.failures.empty() ? "" : outcome.failures[0].message);
    ASSERT_FALSE(outcome.samples.empty());
    EXPECT_EQ(outcome.samples.back().bytesWritten, 64 * kMiB);
    ASSERT_FALSE(outcome.readSamples.empty());
    EXPECT_EQ(outcome.readSamples.back().bytesWritten, 64 * kMiB);
    for (const SustainedSample& s : outcome.samples) EXPECT_GT(s.mbPerSec, 0);
    EXPECT_GT(outcome.findings.inCacheMbPerSec, 0);
    EXPECT_EQ(outcome.cache.verdict, CacheVerdict::Bypassed) << outcome.cache.reason;
    EXPECT_EQ(scratch.tree(), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmora
