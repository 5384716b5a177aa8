// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// With io_uring switched off for the whole machine (kernel.io_uring_disabled
// = 2, as root): the engine choice falls back to threads, and a run names
// them. A program of its own, run alone: the switch reaches every process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "engine/depth/depth_engine.h"
#include "engine/depth/depth_run.h"
#include "engine/depth/ring_engine.h"
#include "engine/platform/tick_source.h"
#include "io_uring_switch.h"
#include "tests/support/local_disk_stack.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

// With io_uring switched off for the machine, the automatic choice falls
// back to threads and a demand for io_uring fails with the kernel's reason.
TEST(DepthEngineChoice, DisabledIoUringFallsBackToThreads)
{
    if (geteuid() != 0) GTEST_SKIP() << "switching io_uring off needs root";
    test::IoUringDisabled disabled;
    if (!disabled.switched()) GTEST_SKIP() << "this kernel has no kernel.io_uring_disabled";
    EXPECT_EQ(RingEngine::probe().code(), EPERM);
    Errno error;
    const std::unique_ptr<DepthEngine> automatic =
        makeDepthEngine(DepthEngineChoice::Automatic, &error);
    ASSERT_NE(automatic, nullptr);
    EXPECT_STREQ(automatic->name(), "threads");
    EXPECT_EQ(makeDepthEngine(DepthEngineChoice::IoUring, &error), nullptr);
    EXPECT_EQ(error.code(), EPERM);
}

class OffHost final : public DepthRunHost {
public:
    void enableControls(bool) override {}
};

// With io_uring switched off for the machine, a run picks the threads and
// names them, and measures.
TEST(DepthRun, DisabledIoUringRunsOnThreadsAndSaysSo)
{
    if (geteuid() != 0) GTEST_SKIP() << "switching io_uring off needs root";
    test::ScratchDir scratch;
    OffHost host;
    SystemFiles files;
    SystemTick tick;
    DepthRunEnvironment env{{files, tick}};
    env.probeStack = test::localDiskStack;
    DepthSettings settings;
    settings.sizeMb = 8;
    settings.seconds = 1;
    settings.warmupSeconds = 0;
    settings.mask = rowOf(depthTests(), kScoreRnd4kQ1T1Read)->maskBit;
    test::IoUringDisabled disabled;
    if (!disabled.switched()) GTEST_SKIP() << "this kernel has no kernel.io_uring_disabled";
    const DepthRunOutcome outcome = runDepthBenchmark(host, {scratch.path()}, settings, env);
    EXPECT_EQ(outcome.engine, "threads");
    ASSERT_EQ(outcome.tests.size(), 1u);
    EXPECT_GT(outcome.tests[0].figures.transfers, 10u);
    EXPECT_FALSE(outcome.hasErrors());
    EXPECT_EQ(scratch.tree(), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmora
