// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The queue-depth tests' steady state on a real file system whose writes
// change speed over time: slowfs over an ext4 image, once the work file is
// written, 20 MB/s falling evenly to 8 MB/s over four seconds and 8 after
// (a drive settling), or 20 and 8 MB/s by turns two seconds each (one that
// never does). The first is steady within two rounds of the round the pace
// predicts, the second not in 25; every round is in the JSON. Nothing is left.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/depth/steady_state.h"
#include "mounted_fs.h"
#include "runner.h"
#include "tree_state.h"

namespace velmora::faults {
namespace {

constexpr double kFromMbPerSec = 20;
constexpr double kToMbPerSec = 8;
constexpr double kRampSeconds = 4;

// The round the steady-state rule finds in the pace itself: round k's
// rate the ramp's average over its second, [k - 1, k).
size_t predictedRound()
{
    std::vector<double> rounds;
    for (int k = 1; k <= 25; ++k) {
        double sum = 0;
        constexpr int kSteps = 1000;
        for (int i = 0; i < kSteps; ++i) {
            const double t = k - 1 + (i + 0.5) / kSteps;
            sum += t >= kRampSeconds
                       ? kToMbPerSec
                       : kFromMbPerSec + (kToMbPerSec - kFromMbPerSec) * t / kRampSeconds;
        }
        rounds.push_back(sum / kSteps);
    }
    const SteadyState state = steadyStateOf(rounds);
    return state.reached ? state.rounds : 0;
}

// The runner's steady-state run of SEQ1M Q1T1 Write on a slowfs paced so.
test::json steadyRun(const std::string& pace, ChildResult* result)
{
    MountedFileSystem fs(FsRequest{.kind = FsKind::Slowed, .slowOperations = "", .pace = pace});
    if (!fs.mounted()) return test::json();
    const TreeState before = TreeState::of(fs.mountPoint());
    *result = runRunner({"--profile", "depth", "--drive", fs.mountPoint(), "--size", "20",
                         "--seconds", "1", "--warmup", "0", "--depth-tests", "seq1m-q1t1-write",
                         "--steady-state", "--json", "--no-save"});
    EXPECT_EQ(treeDifference(before, TreeState::of(fs.mountPoint())), "");
    std::string error;
    const auto json = runnerJson(*result, &error);
    EXPECT_TRUE(json) << error << "\n" << result->out << result->err;
    return json ? *json : test::json();
}

TEST(FaultSteadyState, ADriveThatSettlesIsSteadyWhereItsPacePredicts)
{
    if (!mountUnavailableReason().empty()) GTEST_SKIP() << mountUnavailableReason();
    const size_t predicted = predictedRound();
    ASSERT_GE(predicted, 6u) << "a ramp the rule sees";
    ChildResult result;
    const test::json run = steadyRun("write=20>8/4s@20M", &result);
    if (run.is_null()) GTEST_SKIP() << "slowfs could not be mounted";
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(run.at("steadyState"), true);
    EXPECT_EQ(run.at("purged"), false);
    const test::json* write = testEntry(run, "seq1m-q1t1-write");
    ASSERT_TRUE(write) << result.out;
    const test::json& steady = write->at("steadyState");
    ASSERT_TRUE(steady.at("reached").get<bool>()) << steady.dump();
    const auto round = steady.at("round").get<size_t>();
    EXPECT_LE(std::abs(static_cast<long>(round) - static_cast<long>(predicted)), 2)
        << "steady at round " << round << ", the pace predicts " << predicted << "\n"
        << write->at("runs").dump();
    EXPECT_EQ(write->at("runs").size(), round);
    // The paced rates show: the first round near 20 MB/s, the window near 8.
    EXPECT_GT(write->at("runs")[0].at("mbPerSec").get<double>(), 15);
    // Whole 1 MiB transfers in a second of 8 MB/s: 7 of them, 7.3 MB/s.
    EXPECT_NEAR(write->at("mbPerSec").get<double>(), kToMbPerSec, 1.5);
    const test::json& window = steady.at("window");
    EXPECT_EQ(window.at("lastRound"), round);
    EXPECT_EQ(window.at("firstRound"), round - 4);
    EXPECT_NEAR(window.at("averageIops").get<double>(), write->at("iops").get<double>(), 1e-3);
}

TEST(FaultSteadyState, ADriveThatSwingsIsNotSteadyInTwentyFiveRounds)
{
    if (!mountUnavailableReason().empty()) GTEST_SKIP() << mountUnavailableReason();
    ChildResult result;
    const test::json run = steadyRun("write=20~8/2s@20M", &result);
    if (run.is_null()) GTEST_SKIP() << "slowfs could not be mounted";
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const test::json* write = testEntry(run, "seq1m-q1t1-write");
    ASSERT_TRUE(write) << result.out;
    const test::json& steady = write->at("steadyState");
    EXPECT_FALSE(steady.at("reached").get<bool>()) << steady.dump();
    EXPECT_TRUE(steady.at("round").is_null());
    EXPECT_EQ(steady.at("rounds"), 25);
    EXPECT_EQ(write->at("runs").size(), 25u);
    EXPECT_FALSE(steady.at("window").at("rangeHolds").get<bool>()) << steady.dump();
}

}  // namespace
}  // namespace velmora::faults
