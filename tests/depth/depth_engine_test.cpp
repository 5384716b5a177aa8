// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The two real depth engines on a real file: what they count, that they
// move what they say, stay inside the file, stop at the cancel flag with
// nothing in flight, end at a failed transfer; and the choice between them.

#include "engine/depth/depth_engine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "depth_file.h"
#include "engine/depth/depth_timing.h"
#include "engine/depth/ring_engine.h"
#include "engine/depth/thread_engine.h"
#include "engine/platform/platform_file.h"

namespace velmora {
namespace {

constexpr uint64_t kMs = 1000000;

struct Buffer {
    explicit Buffer(size_t bytes) : pages(files.allocatePages(bytes))
    {
        for (size_t i = 0; i < bytes; ++i) pages.data()[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    SystemFiles files;
    PageBuffer pages;
};

DepthJob jobFor(const test::DepthFile& file, const DepthSpec& spec, unsigned char* buffer)
{
    DepthJob job;
    job.fd = file.fd();
    job.fileBytes = file.sizeBytes();
    job.spec = spec;
    job.mixReadPercent = 50;
    job.seed = 77;
    job.warmupNs = 30 * kMs;
    job.durationNs = 200 * kMs;
    job.buffer = buffer;
    return job;
}

DepthSpec specOf(uint32_t blockBytes, DepthPattern pattern, DepthDirection direction, uint32_t q,
                 uint32_t t)
{
    DepthSpec spec;
    spec.blockBytes = blockBytes;
    spec.pattern = pattern;
    spec.direction = direction;
    spec.queueDepth = q;
    spec.threads = t;
    return spec;
}

// A setup flag no kernel knows: the ring is refused with it (EINVAL), as an
// older kernel refuses the engine's own flags.
constexpr unsigned kFlagNoKernelKnows = 1u << 31;

// "io_uring without flags": the engine once the kernel refused its flags.
std::unique_ptr<DepthEngine> engineNamed(const std::string& name)
{
    if (name == "threads") return std::make_unique<ThreadEngine>();
    if (name == "io_uring without flags")
        return std::make_unique<RingEngine>(RingEngine::kSetupFlags | kFlagNoKernelKnows);
    return std::make_unique<RingEngine>();
}

class DepthEngines : public ::testing::TestWithParam<const char*> {};

// Every shape of test on each engine: the counts add up, every transfer
// issued completed, the latencies are ordered, the file kept its length
// (an offset past the end would grow it) and what was written is there.
TEST_P(DepthEngines, CountWhatTheyMoveInsideTheFile)
{
    const struct {
        DepthSpec spec;
    } cases[] = {
        {specOf(4096, DepthPattern::Random, DepthDirection::Read, 32, 1)},
        {specOf(4096, DepthPattern::Random, DepthDirection::Write, 8, 2)},
        {specOf(1 << 20, DepthPattern::Sequential, DepthDirection::Read, 4, 1)},
        {specOf(128 * 1024, DepthPattern::Sequential, DepthDirection::Write, 4, 2)},
        {specOf(4096, DepthPattern::Random, DepthDirection::Mix, 4, 1)},
        {specOf(4096, DepthPattern::Random, DepthDirection::Read, 1, 1)},
        // 512 in flight: more than most disks' block layer holds (256 on a
        // virtual disk), so the rings' transfers are turned away and wait.
        {specOf(4096, DepthPattern::Random, DepthDirection::Read, 32, 16)},
        {specOf(4096, DepthPattern::Random, DepthDirection::Mix, 32, 16)},
    };
    const std::unique_ptr<DepthEngine> engine = engineNamed(GetParam());
    if (std::string(GetParam()) != "threads" && !RingEngine::probe().ok())
        GTEST_SKIP() << "io_uring is not available here";
    for (const auto& c : cases) {
        const DepthSpec& spec = c.spec;
        test::DepthFile file((16ull << 20) + 3000);
        Buffer buffer(size_t{spec.threads} * spec.queueDepth * spec.blockBytes);
        const DepthMeasurement m = engine->measure(jobFor(file, spec, buffer.pages.data()));
        const std::string what =
            std::to_string(spec.blockBytes) + " Q" + std::to_string(spec.queueDepth) + "T" +
            std::to_string(spec.threads) + " " + depthDirectionText(spec.direction);
        ASSERT_TRUE(m.operation.empty()) << what << ": " << m.operation << " " << m.error.code();
        EXPECT_GT(m.transfers, 0u) << what;
        EXPECT_EQ(m.bytes, m.transfers * spec.blockBytes) << what;
        EXPECT_EQ(m.latency.count(), m.transfers) << what;
        EXPECT_EQ(m.issued, m.completed) << what;
        EXPECT_GE(m.issued, m.transfers) << what;
        EXPECT_EQ(m.elapsedNs, 200 * kMs) << what;
        EXPECT_LE(m.latency.percentileNs(0.5), m.latency.percentileNs(0.99)) << what;
        EXPECT_LE(m.latency.percentileNs(0.999), static_cast<double>(m.latency.maxNs())) << what;
        EXPECT_GT(m.latency.minNs(), 0u) << what << ": a transfer that took no time was not timed";
        EXPECT_EQ(file.lengthNow(), file.sizeBytes()) << what;
        switch (spec.direction) {
        case DepthDirection::Read:
            EXPECT_EQ(m.readTransfers, m.transfers) << what;
            EXPECT_EQ(file.changedBytes(), 0u) << what;
            break;
        case DepthDirection::Write:
            EXPECT_EQ(m.readTransfers, 0u) << what;
            EXPECT_GE(file.changedBytes(), spec.blockBytes / 2) << what;
            break;
        case DepthDirection::Mix: {
            // With more in flight than the block layer holds, the slower
            // direction's transfers may still wait their turn when the 200 ms
            // end: seen at 0.71 on a busy machine. Both directions still move.
            const bool crowded = spec.threads * spec.queueDepth > 256;
            EXPECT_NEAR(static_cast<double>(m.readTransfers) / m.transfers, 0.5,
                        crowded ? 0.3 : 0.15)
                << what;
            EXPECT_GT(file.changedBytes(), 0u) << what;
            break;
        }
        }
    }
}

// The cancel flag mid-test at depth 32 ends the test at once, and every
// transfer issued has completed by the time Measure returns.
TEST_P(DepthEngines, CancelAtDepth32LeavesNothingInFlight)
{
    if (std::string(GetParam()) != "threads" && !RingEngine::probe().ok())
        GTEST_SKIP() << "io_uring is not available here";
    const std::unique_ptr<DepthEngine> engine = engineNamed(GetParam());
    test::DepthFile file(32ull << 20);
    const DepthSpec spec = specOf(4096, DepthPattern::Random, DepthDirection::Write, 32, 2);
    Buffer buffer(size_t{2} * 32 * 4096);
    std::atomic<bool> cancel{false};
    DepthJob job = jobFor(file, spec, buffer.pages.data());
    job.durationNs = 20000 * kMs;
    job.cancel = &cancel;
    std::jthread stopper([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        cancel = true;
    });
    const uint64_t startNs = DepthTiming::nowNs();
    const DepthMeasurement m = engine->measure(job);
    EXPECT_LT(DepthTiming::nowNs() - startNs, 3000 * kMs);
    EXPECT_TRUE(m.cancelled);
    EXPECT_GT(m.issued, 64u);
    EXPECT_EQ(m.issued, m.completed);
    EXPECT_LT(m.elapsedNs, 1000 * kMs);
}

// A transfer that fails ends the test with the system's reason, and the
// other transfers in flight still complete.
TEST_P(DepthEngines, FailedTransferEndsTheTest)
{
    if (std::string(GetParam()) != "threads" && !RingEngine::probe().ok())
        GTEST_SKIP() << "io_uring is not available here";
    const std::unique_ptr<DepthEngine> engine = engineNamed(GetParam());
    test::DepthFile file(8ull << 20);
    const int readOnly = open(file.path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnly, 0);
    const DepthSpec spec = specOf(4096, DepthPattern::Random, DepthDirection::Write, 8, 1);
    Buffer buffer(8 * 4096);
    DepthJob job = jobFor(file, spec, buffer.pages.data());
    job.fd = readOnly;
    job.durationNs = 10000 * kMs;
    const uint64_t startNs = DepthTiming::nowNs();
    const DepthMeasurement m = engine->measure(job);
    close(readOnly);
    EXPECT_LT(DepthTiming::nowNs() - startNs, 2000 * kMs);
    EXPECT_EQ(m.operation, "write");
    EXPECT_EQ(m.error.code(), EBADF);
    EXPECT_EQ(m.issued, m.completed);
    EXPECT_EQ(m.transfers, 0u);
}

// tmpfs takes O_DIRECT but refuses RWF_NOWAIT (EOPNOTSUPP): the rings go
// without it, and no transfer fails for it.
TEST(RingEngineOnAFileSystemWithoutNowait, MeasuresAsBefore)
{
    if (!RingEngine::probe().ok()) GTEST_SKIP() << "io_uring is not available here";
    test::DepthFile file(8 << 20, 0x5A, "/dev/shm");
    if (file.fd() < 0) GTEST_SKIP() << "no /dev/shm that takes O_DIRECT here";
    const DepthSpec spec = specOf(4096, DepthPattern::Random, DepthDirection::Mix, 8, 2);
    Buffer buffer(size_t{spec.threads} * spec.queueDepth * spec.blockBytes);
    const DepthMeasurement m = RingEngine().measure(jobFor(file, spec, buffer.pages.data()));
    ASSERT_TRUE(m.operation.empty()) << m.operation << " " << m.error.code();
    EXPECT_GT(m.transfers, 100u);
    EXPECT_EQ(m.issued, m.completed);
    EXPECT_EQ(m.latency.count(), m.transfers);
}

INSTANTIATE_TEST_SUITE_P(RealFile, DepthEngines,
                         ::testing::Values("io_uring", "threads", "io_uring without flags"));

// A job the engines cannot run is refused before anything is issued.
TEST(DepthEngineChoice, JobsThatCannotRunAreRefused)
{
    test::DepthFile file(1 << 20);
    Buffer buffer(1 << 20);
    const DepthSpec valid = specOf(4096, DepthPattern::Sequential, DepthDirection::Read, 1, 1);
    DepthSpec noDepth = valid;
    noDepth.queueDepth = 0;
    DepthSpec tooManyThreads =
        specOf(1 << 20, DepthPattern::Sequential, DepthDirection::Read, 1, 2);
    for (const DepthSpec& spec : {noDepth, tooManyThreads}) {
        ThreadEngine engine;
        const DepthMeasurement m = engine.measure(jobFor(file, spec, buffer.pages.data()));
        EXPECT_EQ(m.error.code(), EINVAL);
        EXPECT_EQ(m.issued, 0u);
    }
}

TEST(DepthEngineChoice, ThreadsWhenAskedIoUringWhereTheKernelAllowsIt)
{
    Errno error;
    EXPECT_STREQ(makeDepthEngine(DepthEngineChoice::Threads, &error)->name(), "threads");
    const std::unique_ptr<DepthEngine> automatic =
        makeDepthEngine(DepthEngineChoice::Automatic, &error);
    ASSERT_NE(automatic, nullptr);
    const std::string name = automatic->name();
    EXPECT_EQ(name.substr(0, name.find(' ')), RingEngine::probe().ok() ? "io_uring" : "threads");
}

// A kernel that refuses the rings' setup flags still gets rings, without
// them, and the engine's name says so (the run's results carry it).
TEST(DepthEngineChoice, RingsWithoutTheFlagsTheKernelRefusedSayWhich)
{
    if (!RingEngine::probe().ok()) GTEST_SKIP() << "io_uring is not available here";
    EXPECT_STREQ(RingEngine(RingEngine::kSetupFlags | kFlagNoKernelKnows).name(),
                 "io_uring (without DEFER_TASKRUN: the kernel refused it)");
    EXPECT_STREQ(RingEngine(0).name(), "io_uring");
}

}  // namespace
}  // namespace velmora
