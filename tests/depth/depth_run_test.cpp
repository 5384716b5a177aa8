// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The queue-depth run: its order and what it tells its host, the work file
// written whole before the first test and fresh data per test (with a fake
// engine), and real runs on both engines, cancelled mid-test at depth 32,
// refused for room, that leave nothing behind.

#include "engine/depth/depth_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>

#include "engine/depth/ring_engine.h"
#include "engine/platform/tick_source.h"
#include "tests/support/factory_of.h"
#include "tests/support/fakes.h"
#include "tests/support/local_disk_stack.h"
#include "tests/support/pipe_inhibitor.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

class DepthHost : public DepthRunHost {
public:
    // What the window's drive and lists give the request.
    std::optional<std::string> driveRoot;
    std::optional<uint32_t> sizeMb = 4;
    std::optional<uint32_t> seconds = 1;
    std::vector<std::string>
        log;  // "enable 0", "start RND4K Q1T1 Read 3/8", "done RND4K Q1T1 Read"
    std::vector<DepthTestRecord> finished;
    const test::PipeInhibitor* awake = nullptr;  // logs "awake" at each start while it is held

    void enableControls(bool enable) override { log.push_back("enable " + std::to_string(enable)); }
    void testStarting(const std::string& name, int number, int count) override
    {
        log.push_back("start " + name + " " + std::to_string(number) + "/" + std::to_string(count));
        if (awake && awake->held()) log.push_back("awake");
    }
    void testFinished(const DepthTestRecord& record) override
    {
        log.push_back("done " + record.name);
        finished.push_back(record);
    }
};

// Looks at what each job is given, and "measures" 1000 transfers of 50 µs
// to 1 ms in 100 ms without moving a byte.
class RecordingEngine final : public DepthEngine {
public:
    struct Seen {
        DepthJob job;
        uint64_t dataHash = 0;         // of the slots' buffers
        bool fileWrittenWhole = true;  // no block of the file reads as zeros
    };
    std::vector<Seen> seen;

    const char* name() const override { return "recording"; }
    DepthMeasurement measure(const DepthJob& job) override
    {
        Seen s{job};
        const uint64_t bytes =
            uint64_t{job.spec.threads} * job.spec.queueDepth * job.spec.blockBytes;
        for (uint64_t i = 0; i < bytes; ++i) s.dataHash = s.dataHash * 131 + job.buffer[i];
        // The work file is open for unbuffered I/O: an aligned block to read into.
        alignas(4096) static unsigned char block[4096];
        static const unsigned char zeros[4096] = {};
        for (uint64_t offset = 0; offset < job.fileBytes; offset += 4096) {
            if (pread(job.fd, block, 4096, static_cast<off_t>(offset)) != 4096 ||
                std::memcmp(block, zeros, 4096) == 0)
                s.fileWrittenWhole = false;
        }
        seen.push_back(s);
        DepthMeasurement m;
        for (uint64_t i = 0; i < 1000; ++i) m.latency.add(50000 + i * 950);
        m.transfers = m.issued = m.completed = 1000;
        m.bytes = 1000ull * job.spec.blockBytes;
        m.readTransfers = job.spec.direction == DepthDirection::Read ? 1000 : 0;
        m.elapsedNs =
            elapsedNs.empty() ? 100000000 : elapsedNs[(seen.size() - 1) % elapsedNs.size()];
        if (failAt == seen.size()) {
            m.operation = "Cannot write";
            m.error = Errno(EIO);
        }
        return m;
    }
    std::vector<uint64_t> elapsedNs;  // of each measurement in turn; empty: 100 ms
    size_t failAt = 0;                // the measurement (1, 2, ...) that fails; 0: none
};

using test::FactoryOf;

struct RunFixture {
    RunFixture() { host.driveRoot = scratch.path(); }
    DepthRunOutcome run(uint32_t mask, DepthEngineFactory* factory = nullptr,
                        DepthEngineChoice choice = DepthEngineChoice::Automatic,
                        SleepInhibitor* inhibitor = nullptr)
    {
        DepthRunEnvironment env{{files, tick}};
        env.sleepInhibitor = inhibitor;
        env.cancel = &cancel;
        env.seed = 4242;
        env.engine = choice;
        env.engineFactory = factory;
        env.probeStack = test::localDiskStack;
        DepthSettings settings;
        settings.sizeMb = host.sizeMb;
        settings.seconds = host.seconds;
        settings.mask = mask;
        if (mask & kMaskDepthMix) settings.mixReadPercent = 70;
        settings.runsPerTest = runsPerTest;
        settings.untilStablePercent = untilStablePercent;
        settings.steadyState = steadyState;
        settings.precondition = precondition;
        settings.warmupSeconds = warmupSeconds;
        return runDepthBenchmark(host, {host.driveRoot}, settings, env);
    }
    test::ScratchDir scratch;
    SystemFiles real;
    test::FaultyFiles files{real};
    SystemTick tick;
    std::atomic<bool> cancel{false};
    DepthHost host;
    uint32_t runsPerTest = 1;
    std::optional<uint32_t> untilStablePercent;
    bool steadyState = false;
    bool precondition = false;
    uint32_t warmupSeconds = 0;
};

// The default four, Read then Write each, numbered for the host; the
// figures come from the measurement; the work file was written whole before
// the first test, each test's data is fresh; nothing is left.
TEST(DepthRun, DefaultTestsInOrderOnAWrittenFileWithFreshData)
{
    RunFixture f;
    RecordingEngine engine;
    FactoryOf factory(&engine);
    const DepthRunOutcome outcome = f.run(kMaskDepthDefault, &factory);

    const std::vector<std::string> captions{
        "SEQ1M Q8T1 Read",  "SEQ1M Q8T1 Write",  "SEQ1M Q1T1 Read", "SEQ1M Q1T1 Write",
        "RND4K Q32T1 Read", "RND4K Q32T1 Write", "RND4K Q1T1 Read", "RND4K Q1T1 Write"};
    std::vector<std::string> expectedLog{"enable 0"};
    for (size_t i = 0; i < captions.size(); ++i) {
        expectedLog.push_back("start " + captions[i] + " " + std::to_string(i + 1) + "/8");
        expectedLog.push_back("done " + captions[i]);
    }
    expectedLog.push_back("enable 1");
    EXPECT_EQ(f.host.log, expectedLog);
    EXPECT_TRUE(outcome.tested);
    EXPECT_FALSE(outcome.hasErrors());
    EXPECT_EQ(outcome.engine, "recording");
    EXPECT_EQ(outcome.seed, 4242u);
    EXPECT_GE(outcome.bufferBytes, 8u << 20);  // SEQ1M Q8T1: eight 1 MiB slots
    ASSERT_EQ(outcome.tests.size(), 8u);
    const DepthFigures& rnd = outcome.tests[6].figures;  // RND4K Q1T1 Read
    EXPECT_DOUBLE_EQ(rnd.mbPerSec, 1000.0 * 4096 / 0.1 / 1e6);
    EXPECT_DOUBLE_EQ(rnd.iops, 10000.0);
    EXPECT_EQ(rnd.elapsedMs, 100);
    EXPECT_NEAR(rnd.p50LatencyUs, 524.5, 524.5 * 0.01);
    EXPECT_DOUBLE_EQ(rnd.maxLatencyUs, 999.05);
    EXPECT_EQ(outcome.tests[6].cache.verdict, CacheVerdict::Bypassed);

    std::set<uint64_t> hashes;
    std::set<uint64_t> seeds;
    for (const RecordingEngine::Seen& s : engine.seen) {
        EXPECT_TRUE(s.fileWrittenWhole);
        EXPECT_EQ(s.job.fileBytes, 4u << 20);
        EXPECT_EQ(s.job.warmupNs, 0u);
        EXPECT_EQ(s.job.durationNs, 1000000000u);
        hashes.insert(s.dataHash);
        seeds.insert(s.job.seed);
    }
    EXPECT_EQ(hashes.size(), 8u) << "each test writes data of its own";
    EXPECT_EQ(seeds.size(), 8u);
    EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
}

// Runs that end before a test: nothing selected, no engine, no room.
// The machine is kept awake from the lists' reading to the run's end, and
// the lock is let go by then, also when the run is stopped.
TEST(DepthRun, TheMachineStaysAwakeThroughTheRunAndIsFreeAfterIt)
{
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped before its first test" : "a whole run");
        RunFixture f;
        RecordingEngine engine;
        FactoryOf factory(&engine);
        test::PipeInhibitor inhibitor(f.host.log, false);
        f.host.awake = &inhibitor;
        if (stopped) f.cancel = true;
        const DepthRunOutcome outcome =
            f.run(kMaskDepthDefault, &factory, DepthEngineChoice::Automatic, &inhibitor);
        ASSERT_GE(f.host.log.size(), 2u);
        EXPECT_EQ(f.host.log[0], "inhibit");
        const size_t starts =
            std::count_if(f.host.log.begin(), f.host.log.end(),
                          [](const std::string& line) { return line.starts_with("start "); });
        EXPECT_EQ(std::count(f.host.log.begin(), f.host.log.end(), "awake"),
                  static_cast<long>(starts));
        EXPECT_FALSE(inhibitor.held());
        EXPECT_EQ(outcome.cancelled, stopped);
        EXPECT_TRUE(f.scratch.tree().empty());
    }
}

TEST(DepthRun, RunsThatCannotTest)
{
    {
        RunFixture f;
        f.host.seconds.reset();
        const DepthRunOutcome outcome = f.run(kMaskDepthDefault);
        EXPECT_FALSE(outcome.started);
        EXPECT_TRUE(f.host.log.empty());
    }
    {
        RunFixture f;
        FactoryOf none(nullptr);
        const DepthRunOutcome outcome = f.run(kMaskDepthDefault, &none);
        EXPECT_TRUE(outcome.tested);
        EXPECT_TRUE(outcome.tests.empty());
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].message,
                  "Cannot start the queue-depth engine: Operation not permitted");
        EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
    }
    {
        RunFixture f;
        f.files.freeSpaceAnswer = SpaceInfo{100ull << 20, 1ull << 30};
        f.host.sizeMb = 64;
        RecordingEngine engine;
        FactoryOf factory(&engine);
        const DepthRunOutcome outcome = f.run(kMaskDepthDefault, &factory);
        EXPECT_TRUE(engine.seen.empty());
        ASSERT_EQ(outcome.tests.size(), 8u);
        ASSERT_EQ(outcome.failures.size(), 8u);
        EXPECT_EQ(outcome.failures[0].message,
                  "Not enough free space in " + f.scratch.path() +
                      " for the 64 MB work file: 100 MB free, 64 MB kept free");
        EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
    }
}

// Both real engines on a real file: figures that agree with each other, the
// engine named, nothing left.
TEST(DepthRun, RealEnginesMeasureTheWorkFile)
{
    const uint32_t mask = rowOf(depthTests(), kScoreRnd4kQ1T1Read)->maskBit |
                          rowOf(depthTests(), kScoreSeq1mQ8T1Write)->maskBit |
                          rowOf(depthTests(), kScoreRnd4kQ32T1Mix)->maskBit;
    for (const DepthEngineChoice choice :
         {DepthEngineChoice::Automatic, DepthEngineChoice::Threads}) {
        RunFixture f;
        f.host.sizeMb = 16;
        f.runsPerTest = choice == DepthEngineChoice::Threads ? 2 : 1;  // and a median of real runs
        const DepthRunOutcome outcome = f.run(mask, nullptr, choice);
        const std::string engine = choice == DepthEngineChoice::Threads || !RingEngine::probe().ok()
                                       ? "threads"
                                       : "io_uring";
        EXPECT_EQ(outcome.engine, engine);
        EXPECT_FALSE(outcome.hasErrors())
            << (outcome.failures.empty() ? "" : outcome.failures[0].message);
        EXPECT_FALSE(outcome.bufferMemory.empty());
        ASSERT_EQ(outcome.tests.size(), 3u) << engine;
        for (const DepthTestRecord& record : outcome.tests) {
            const DepthFigures& fig = record.figures;
            EXPECT_GT(fig.transfers, 10u) << record.name << " on " << engine;
            for (const DepthFigures& run : record.runs) {
                EXPECT_NEAR(run.iops, run.transfers * 1000.0 / run.elapsedMs, run.iops * 0.01)
                    << record.name;
                EXPECT_NEAR(run.mbPerSec, run.bytes / (run.elapsedMs * 1000.0), run.mbPerSec * 0.01)
                    << record.name;
            }
            EXPECT_GT(fig.meanLatencyUs, 0.0) << record.name;
            EXPECT_LE(fig.p50LatencyUs, fig.p99LatencyUs) << record.name;
            EXPECT_LE(fig.p99LatencyUs, fig.p999LatencyUs) << record.name;
            EXPECT_LE(fig.p999LatencyUs, fig.maxLatencyUs) << record.name;
            EXPECT_EQ(record.cache.verdict, CacheVerdict::Bypassed) << record.name;
            ASSERT_EQ(record.runs.size(), f.runsPerTest) << record.name;
            const FigureRange range = rangeOf(record.runs, &DepthFigures::mbPerSec);
            EXPECT_LE(range.lowest, fig.mbPerSec) << record.name;
            EXPECT_GE(range.highest, fig.mbPerSec) << record.name;
        }
        // Run order: each test's Read, Write and Mix, test by test.
        EXPECT_EQ(outcome.tests[1].name, "RND4K Q32T1 Mix");
        EXPECT_NEAR(static_cast<double>(outcome.tests[1].figures.readTransfers) /
                        outcome.tests[1].figures.transfers,
                    0.7, 0.1);
        EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
    }
}

// Each test measured several times: the host told of every run, each run's
// data and offsets fresh, the rates and latencies the runs' medians, the
// counts their sums; a failed run ends its test with what was measured.
TEST(DepthRun, SeveralRunsPerTestGiveTheMedian)
{
    const uint32_t mask = rowOf(depthTests(), kScoreRnd4kQ1T1Read)->maskBit |
                          rowOf(depthTests(), kScoreRnd4kQ1T1Write)->maskBit;
    RunFixture f;
    f.runsPerTest = 3;
    RecordingEngine engine;
    engine.elapsedNs = {100000000, 50000000, 200000000};  // 10000, 20000 and 5000 IOPS
    FactoryOf factory(&engine);
    const DepthRunOutcome outcome = f.run(mask, &factory);

    ASSERT_EQ(outcome.tests.size(), 2u);
    const DepthTestRecord& read = outcome.tests[0];
    ASSERT_EQ(read.runs.size(), 3u);
    EXPECT_DOUBLE_EQ(read.runs[1].iops, 20000.0);
    EXPECT_DOUBLE_EQ(read.figures.iops, 10000.0);
    EXPECT_DOUBLE_EQ(read.figures.mbPerSec, 10000.0 * 4096 / 1e6);
    EXPECT_EQ(read.figures.transfers, 3000u);
    EXPECT_EQ(read.figures.elapsedMs, 350);
    // The latencies of the three runs pooled, each run's 1000 from 50 µs to 1 ms.
    LatencyHistogram pooled;
    for (int run = 0; run < 3; ++run)
        for (uint64_t i = 0; i < 1000; ++i) pooled.add(50000 + i * 950);
    EXPECT_TRUE(read.latency == pooled);
    EXPECT_EQ(f.host.log[1], "start RND4K Q1T1 Read, run 1 of 3 1/2");
    EXPECT_EQ(f.host.log[3], "start RND4K Q1T1 Read, run 3 of 3 1/2");
    EXPECT_EQ(f.host.log[4], "done RND4K Q1T1 Read");
    EXPECT_EQ(f.host.log[5], "start RND4K Q1T1 Write, run 1 of 3 2/2");
    std::set<uint64_t> hashes;
    std::set<uint64_t> seeds;
    for (const RecordingEngine::Seen& s : engine.seen) {
        hashes.insert(s.dataHash);
        seeds.insert(s.job.seed);
    }
    EXPECT_EQ(engine.seen.size(), 6u);
    EXPECT_EQ(hashes.size(), 6u);
    EXPECT_EQ(seeds.size(), 6u);

    RunFixture failing;
    failing.runsPerTest = 3;
    RecordingEngine broken;
    broken.failAt = 2;
    FactoryOf brokenFactory(&broken);
    const DepthRunOutcome failed =
        failing.run(rowOf(depthTests(), kScoreRnd4kQ1T1Write)->maskBit, &brokenFactory);
    ASSERT_EQ(failed.tests.size(), 1u);
    EXPECT_EQ(failed.tests[0].runs.size(), 2u);
    EXPECT_EQ(failed.tests[0].latency.count(), 2000u) << "what the failed run measured counts too";
    EXPECT_EQ(broken.seen.size(), 2u);
    ASSERT_EQ(failed.failures.size(), 1u);
    EXPECT_EQ(failing.scratch.tree(), std::vector<std::string>{});
}

// Until stable: a test whose runs agree stops after three, one that
// wanders runs nine times and is named after the run; either has its runs'
// interval.
TEST(DepthRun, UntilStableStopsWhenTheIntervalIsNarrow)
{
    const uint32_t read = rowOf(depthTests(), kScoreRnd4kQ1T1Read)->maskBit;
    const struct {
        const char* runs;
        std::vector<uint64_t> elapsedNs;
        size_t measured;
        bool settled;
    } cases[] = {
        {"that agree", {100000000, 100500000, 99500000}, 3, true},
        {"that wander", {100000000, 140000000, 70000000}, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runs);
        RunFixture f;
        f.untilStablePercent = 3;
        RecordingEngine engine;
        engine.elapsedNs = c.elapsedNs;
        FactoryOf factory(&engine);
        const DepthRunOutcome outcome = f.run(read, &factory);
        ASSERT_EQ(outcome.tests.size(), 1u);
        EXPECT_EQ(outcome.tests[0].runs.size(), c.measured);
        EXPECT_EQ(outcome.tests[0].settled, c.settled);
        EXPECT_EQ(f.host.log[1], "start RND4K Q1T1 Read, run 1 of at most 9 1/1");
        EXPECT_EQ(outcome.notices.empty(), c.settled);
        if (!c.settled) {
            EXPECT_EQ(outcome.notices[0], "Not settled within \u00B13% in 9 runs: RND4K Q1T1 Read");
        }
        EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
    }
}

// Steady state: rounds back to back after one warm-up, until the IOPS of the
// last five hold still; the figures are those five's average, every round is
// kept. IOPS falling from 10000 to 5000 by round 5 and flat after are steady
// at round 9; a test that swings by a third never is, in 25 rounds.
TEST(DepthRun, SteadyStateRunsRoundsUntilTheWindowHolds)
{
    const uint32_t write = rowOf(depthTests(), kScoreRnd4kQ1T1Write)->maskBit;
    const struct {
        const char* rounds;
        std::vector<uint64_t> elapsedNs;
        bool reached;
        size_t rounds_;
        double iops;
    } cases[] = {
        {"that fall and settle",
         {100000000, 125000000, 150000000, 175000000, 200000000, 200000000, 200000000, 200000000,
          200000000, 200000000},
         true,
         9,
         5000},
        {"that swing", {100000000, 150000000}, false, 25, (10000 * 3 + 1e6 / 150 * 2) / 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rounds);
        RunFixture f;
        f.steadyState = true;
        f.warmupSeconds = 1;
        RecordingEngine engine;
        engine.elapsedNs = c.elapsedNs;
        FactoryOf factory(&engine);
        const DepthRunOutcome outcome = f.run(write, &factory);
        ASSERT_EQ(outcome.tests.size(), 1u);
        const DepthTestRecord& test = outcome.tests[0];
        ASSERT_TRUE(test.steady);
        EXPECT_EQ(test.steady->reached, c.reached);
        EXPECT_EQ(test.steady->rounds, c.rounds_);
        EXPECT_EQ(test.runs.size(), c.rounds_);
        EXPECT_NEAR(test.figures.iops, c.iops, 1e-6);
        EXPECT_EQ(test.figures.transfers, 1000 * c.rounds_) << "the counts of every round";
        EXPECT_EQ(engine.seen[0].job.warmupNs, 1000000000u);
        EXPECT_EQ(engine.seen[1].job.warmupNs, 0u);
        EXPECT_EQ(f.host.log[1], "start RND4K Q1T1 Write, round 1 of at most 25 1/1");
        std::set<uint64_t> seeds;
        for (const RecordingEngine::Seen& s : engine.seen) seeds.insert(s.job.seed);
        EXPECT_EQ(seeds.size(), engine.seen.size()) << "fresh offsets every round";
        EXPECT_FALSE(outcome.preconditioned);
        EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
    }
}

// Preconditioned: the work file is written whole twice in 128 KiB transfers
// before the first test, once in 1 MiB transfers without.
TEST(DepthRun, PreconditioningWritesTheWorkFileTwice)
{
    RunFixture plain;
    RecordingEngine plainEngine;
    FactoryOf plainFactory(&plainEngine);
    std::map<uint32_t, uint64_t> plainWrites;  // transfer size -> its count
    plain.files.beforeTransfer = [&](test::Call call, const FileHandle&, uint32_t bytes) {
        if (call == test::Call::Write) ++plainWrites[bytes];
    };
    EXPECT_FALSE(
        plain.run(rowOf(depthTests(), kScoreRnd4kQ1T1Read)->maskBit, &plainFactory).preconditioned);
    EXPECT_EQ(plainWrites, (std::map<uint32_t, uint64_t>{{1u << 20, 4}}));

    RunFixture f;
    f.precondition = true;
    std::map<uint32_t, uint64_t> writes;
    f.files.beforeTransfer = [&](test::Call call, const FileHandle&, uint32_t bytes) {
        if (call == test::Call::Write) ++writes[bytes];
    };
    RecordingEngine engine;
    FactoryOf factory(&engine);
    const DepthRunOutcome outcome =
        f.run(rowOf(depthTests(), kScoreRnd4kQ1T1Read)->maskBit, &factory);
    EXPECT_TRUE(outcome.preconditioned);
    ASSERT_EQ(engine.seen.size(), 1u);
    EXPECT_TRUE(engine.seen[0].fileWrittenWhole);
    EXPECT_EQ(writes, (std::map<uint32_t, uint64_t>{{128u << 10, 2 * 32}}));
    EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
}

TEST(DepthRun, MedianFiguresOfRuns)
{
    const auto runsOf = [](std::vector<double> mbPerSec) {
        std::vector<DepthFigures> runs;
        for (const double figure : mbPerSec) {
            DepthFigures run;
            run.mbPerSec = figure;
            run.p99LatencyUs = 1000 / figure;
            run.transfers = 10;
            runs.push_back(run);
        }
        return runs;
    };
    const struct {
        std::vector<double> mbPerSec;
        double median;
        double p99;
        uint64_t transfers;
    } cases[] = {
        {{}, 0, 0, 0},
        {{40}, 40, 25, 10},
        {{40, 10, 20}, 20, 50, 30},
        {{40, 10, 20, 50},
         30,
         (50 + 25) / 2.0,
         40},  // even: the middle two's mean, each figure apart
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mbPerSec.size());
        const std::vector<DepthFigures> runs = runsOf(c.mbPerSec);
        const DepthFigures median = medianFigures(runs);
        EXPECT_DOUBLE_EQ(median.mbPerSec, c.median);
        EXPECT_DOUBLE_EQ(median.p99LatencyUs, c.p99);
        EXPECT_EQ(median.transfers, c.transfers);
        if (!runs.empty()) {
            EXPECT_DOUBLE_EQ(rangeOf(runs, &DepthFigures::mbPerSec).lowest,
                             *std::min_element(c.mbPerSec.begin(), c.mbPerSec.end()));
            EXPECT_DOUBLE_EQ(rangeOf(runs, &DepthFigures::mbPerSec).highest,
                             *std::max_element(c.mbPerSec.begin(), c.mbPerSec.end()));
        }
    }
}

// Wraps a real engine and notes whether a Measure is under way and whether
// every transfer of the last one completed.
class WatchedEngine final : public DepthEngine {
public:
    explicit WatchedEngine(std::unique_ptr<DepthEngine> inner) : m_inner(std::move(inner)) {}
    const char* name() const override { return m_inner->name(); }
    DepthMeasurement measure(const DepthJob& job) override
    {
        measuring = true;
        last = m_inner->measure(job);
        measuring = false;
        return last;
    }
    std::atomic<bool> measuring{false};
    DepthMeasurement last;

private:
    std::unique_ptr<DepthEngine> m_inner;
};

// Ctrl-C in the middle of RND4K Q32T1 Write: the test ends at once, every
// transfer in flight has completed before the work file is deleted, the run
// says it was cancelled and leaves nothing.
TEST(DepthRun, CancelMidTestAtDepth32CompletesEveryTransferFirst)
{
    for (const DepthEngineChoice choice :
         {DepthEngineChoice::Automatic, DepthEngineChoice::Threads}) {
        RunFixture f;
        f.host.sizeMb = 16;
        f.host.seconds = 30;
        Errno error;
        WatchedEngine engine(makeDepthEngine(choice, &error));
        FactoryOf factory(&engine);
        bool deletedWhileMeasuring = true;
        uint64_t issued = 0;
        uint64_t completed = 1;
        f.files.before = [&](test::Call call, const std::string&) {
            if (call != test::Call::DeleteFile) return;
            deletedWhileMeasuring = engine.measuring;
            issued = engine.last.issued;
            completed = engine.last.completed;
        };
        std::jthread stopper([&f] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            f.cancel = true;
        });
        const auto started = std::chrono::steady_clock::now();
        const DepthRunOutcome outcome =
            f.run(rowOf(depthTests(), kScoreRnd4kQ32T1Write)->maskBit, &factory);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_TRUE(outcome.tests.empty());
        EXPECT_FALSE(deletedWhileMeasuring);
        EXPECT_GT(issued, 32u);
        EXPECT_EQ(issued, completed);
        EXPECT_EQ(f.scratch.tree(), std::vector<std::string>{});
        EXPECT_TRUE(outcome.leftovers.empty());
    }
}

}  // namespace
}  // namespace velmora
