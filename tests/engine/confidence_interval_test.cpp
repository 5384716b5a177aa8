// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The interval of repeated runs: its figures on known samples, its coverage
// over 200 fixed seeds of simulated runs (no disk) for the counts of runs a
// test takes, and the until-stable plan that stops on it.

#include "engine/run/confidence_interval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/run/repeat_plan.h"

namespace velmora {
namespace {

TEST(ConfidenceInterval, KnownSamples)
{
    // {10, 11, 12}: mean 11, s = 1, t(0.975, 2) = 4.3027 over √3.
    const std::vector<double> three{10, 11, 12};
    const auto interval = confidenceInterval95(three);
    ASSERT_TRUE(interval);
    EXPECT_NEAR(interval->low, 11 - 4.3027 / std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(interval->high, 11 + 4.3027 / std::sqrt(3.0), 1e-9);
    EXPECT_EQ(interval->runs, 3u);
    // {1, 2, 3} would reach below zero, where no figure lies.
    const std::vector<double> low{1, 2, 3};
    EXPECT_EQ(confidenceInterval95(low)->low, 0);
    EXPECT_NEAR(confidenceInterval95(low)->high, 2 + 4.3027 / std::sqrt(3.0), 1e-9);
    // Equal runs: no width.
    const std::vector<double> equal{5, 5, 5, 5};
    EXPECT_DOUBLE_EQ(confidenceInterval95(equal)->low, 5);
    EXPECT_DOUBLE_EQ(confidenceInterval95(equal)->high, 5);
    // One run, or none, has no interval.
    EXPECT_FALSE(confidenceInterval95(std::vector<double>{7}));
    EXPECT_FALSE(confidenceInterval95(std::vector<double>{}));
    // Beyond the table the quantile goes on falling towards the normal's.
    EXPECT_LT(studentT975(31), studentT975(30));
    EXPECT_GT(studentT975(31), 1.96);
    EXPECT_EQ(medianOf({3, 1, 2}), 2);
    EXPECT_EQ(medianOf({4, 1, 2, 3}), 2.5);
    EXPECT_EQ(medianOf({}), 0);
}

TEST(ConfidenceInterval, WithinAndApart)
{
    const ConfidenceInterval interval{97, 103, 5};
    EXPECT_TRUE(withinPercent(interval, 100, 3));  // both ends on the bound
    EXPECT_FALSE(withinPercent(interval, 100, 2));
    EXPECT_FALSE(withinPercent(interval, 99, 3));  // the median off the centre
    // Touching intervals share a value: not apart.
    EXPECT_FALSE(intervalsApart({90, 100, 3}, {100, 110, 3}));
    EXPECT_TRUE(intervalsApart({90, 99.9, 3}, {100, 110, 3}));
    EXPECT_TRUE(intervalsApart({100, 110, 3}, {90, 99.9, 3}));
}

// Two independent draws from the standard normal (Box and Muller), from a
// generator whose sequence the standard fixes, so every seed's sample is the
// same everywhere.
double normalDraw(std::mt19937_64& generator)
{
    const double u1 = (static_cast<double>(generator() >> 11) + 1) / 9007199254740993.0;
    const double u2 = static_cast<double>(generator() >> 11) / 9007199254740992.0;
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
}

double uniformDraw(std::mt19937_64& generator)
{
    return static_cast<double>(generator() >> 11) / 9007199254740992.0 * 2 - 1;
}

// Over 200 seeds of runs around a centre of 1000 with a spread of 40, the
// interval covers the centre at least 182 times: a 95 % interval fails that
// by chance with a probability of 0.006. Normal runs, and runs as flat as a
// uniform draw (what a drive that wanders between two speeds gives).
TEST(ConfidenceInterval, CoversTheCentreOverTwoHundredSeeds)
{
    constexpr double kCentre = 1000;
    constexpr double kSpread = 40;
    const struct {
        const char* draws;
        double (*draw)(std::mt19937_64&);
        uint32_t runs;
    } cases[] = {
        {"normal", normalDraw, 3},   {"normal", normalDraw, 5},   {"normal", normalDraw, 9},
        {"uniform", uniformDraw, 3}, {"uniform", uniformDraw, 5}, {"uniform", uniformDraw, 9},
    };
    for (const auto& c : cases) {
        int covered = 0;
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            std::mt19937_64 generator(seed);
            std::vector<double> runs;
            for (uint32_t i = 0; i < c.runs; ++i)
                runs.push_back(kCentre + kSpread * c.draw(generator));
            const auto interval = confidenceInterval95(runs);
            ASSERT_TRUE(interval);
            covered += interval->low <= kCentre && kCentre <= interval->high;
        }
        EXPECT_GE(covered, 182) << c.draws << ", " << c.runs << " runs";
        // Not an interval so wide that it always covers.
        EXPECT_LT(covered, 200) << c.draws << ", " << c.runs << " runs";
    }
}

TEST(RepeatPlan, RunsAndUntilStable)
{
    const std::vector<double> tight{1000, 1001, 999, 1000, 1000, 1001, 999, 1000, 1000};
    const std::vector<double> noisy{1000, 1300, 800, 1200, 900, 1250, 850, 1100, 950};
    const auto first = [](const std::vector<double>& runs, size_t count) {
        return std::span<const double>(runs.data(), count);
    };
    const RepeatPlan five{5, std::nullopt};
    EXPECT_TRUE(anotherRunDue(five, first(tight, 4)));
    EXPECT_FALSE(anotherRunDue(five, first(tight, 5)));
    EXPECT_EQ(mostRuns(RepeatPlan{}), 1u);
    EXPECT_EQ(mostRuns(RepeatPlan{40, std::nullopt}), kMaxRunsPerTest);

    const RepeatPlan stable{1, 3};
    EXPECT_EQ(mostRuns(stable), kMaxRunsPerTest);
    // Never settled before three runs, even when two agree.
    EXPECT_TRUE(anotherRunDue(stable, first(tight, 2)));
    EXPECT_FALSE(anotherRunDue(stable, first(tight, 3)));
    EXPECT_TRUE(settled(stable, first(tight, 3)));
    for (size_t count = 3; count < noisy.size(); ++count)
        EXPECT_TRUE(anotherRunDue(stable, first(noisy, count))) << count;
    EXPECT_FALSE(anotherRunDue(stable, noisy));
    EXPECT_FALSE(settled(stable, noisy));
    EXPECT_FALSE(settled(five, tight));  // a set number of runs never "settles"

    EXPECT_EQ(runCaption("Write", 1, RepeatPlan{}), "Write");
    EXPECT_EQ(runCaption("Write", 2, five), "Write, run 2 of 5");
    EXPECT_EQ(runCaption("Write", 4, stable), "Write, run 4 of at most 9");
    EXPECT_EQ(unsettledNotice(stable, {"Write", "2K"}),
              "Not settled within \u00B13% in 9 runs: Write, 2K");
    EXPECT_FALSE(unsettledNotice(stable, {}));
    EXPECT_FALSE(unsettledNotice(five, {"Write"}));
}

}  // namespace
}  // namespace velmora
