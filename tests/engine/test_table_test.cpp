// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The test table: the masks and run order derived from it, and a run over a
// table with one more row.

#include "engine/classic/classic_tests.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/classic/classic_run.h"
#include "tests/support/extended_table.h"
#include "tests/support/fakes.h"
#include "tests/support/local_disk_stack.h"
#include "tests/support/memory_host.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

using test::kMask8K;
using test::kScore8K;
using test::tableWith8K;

// A button's press starts its own test, or every member of its composite.
TEST(TestTable, PressMasksComeFromTheRows)
{
    const struct {
        TestTable tests;
        ScoreId score;
        uint32_t mask;
    } cases[] = {
        {classicTests(), kScoreAll, 0xFF},  {classicTests(), kScoreDisk, 0x0F},
        {classicTests(), kScoreCopy, 0xF0}, {classicTests(), kScoreRandomRead, 0x04},
        {tableWith8K(), kScoreAll, 0x1FF},  {tableWith8K(), kScoreDisk, 0x0F},
        {tableWith8K(), kScoreCopy, 0x1F0}, {tableWith8K(), kScore8K, 0x100},
    };
    for (const auto& c : cases) {
        const TestRow* row = rowOf(c.tests, c.score);
        ASSERT_NE(row, nullptr) << c.score;
        EXPECT_EQ(maskOf(*row, c.tests), c.mask) << c.score << " of " << c.tests.size() << " rows";
    }
}

TEST(TestTable, RunOrderPutsWriteBeforeReadAndTheNewRowLast)
{
    std::vector<std::string> order;
    for (const TestRow* row : singleTestsInRunOrder(tableWith8K())) order.emplace_back(row->token);
    EXPECT_EQ(order, (std::vector<std::string>{"write", "read", "rread", "rwrite", "2k", "32k",
                                               "256k", "variable", "8k"}));
}

// A run over the longer table makes the new test after the others, counts it,
// and averages it into COPY and ALL; DISK keeps its four members.
TEST(TestTable, NewRowRunsAndEntersTheComposites)
{
    test::ScratchDir scratch;
    ASSERT_TRUE(scratch.made());
    SystemFiles real;
    test::ManualTick tick;
    tick.onRead = [](test::ManualTick& t) { t.advance(100); };
    std::atomic<bool> cancel{false};
    const RunEnvironment env{{real, tick, &cancel, test::localDiskStack}, 1, tableWith8K()};
    test::MemoryHost host;
    host.driveRoot = scratch.path();
    host.values = {{kScoreWrite, 100},      {kScoreRead, 120},  {kScoreRandomRead, 30},
                   {kScoreRandomWrite, 25}, {kScore2K, 180},    {kScore32K, 150},
                   {kScore256K, 60},        {kScoreVariable, 9}};

    const RunOutcome outcome = runBenchmark(host, host.request(), host.settings(kMask8K), env);

    ASSERT_EQ(outcome.tests.size(), 1u);
    EXPECT_EQ(outcome.tests[0].name, "8K");
    EXPECT_GT(outcome.tests[0].passes, 0u) << "copies made";
    EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.front().message;
    const int32_t eightK = host.values[kScore8K];
    EXPECT_GT(eightK, 0);
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "start 8K 1/1"), host.log.end());
    EXPECT_EQ(host.values[kScoreDisk], (100 + 120 + 30 + 25 + 1) / 4);
    EXPECT_EQ(host.values[kScoreCopy], (180 + 150 + 60 + 9 + eightK + 1) / 5);
    EXPECT_EQ(host.values[kScoreAll], (100 + 120 + 30 + 25 + 180 + 150 + 60 + 9 + eightK + 1) / 9);
    EXPECT_TRUE(scratch.tree().empty());
}

}  // namespace
}  // namespace velmora
