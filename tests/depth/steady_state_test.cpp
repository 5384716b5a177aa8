// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The steady-state rule on a table of rounds: when it is reached, which of
// its two criteria fails where it is not, and its bounds (exactly 20 %, 25
// rounds).

#include "engine/depth/steady_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velmora {
namespace {

std::vector<double> climbThenFlat(int climbing, int flat)
{
    std::vector<double> rounds;
    for (int k = 0; k < climbing; ++k) rounds.push_back(100 * std::pow(1.03, k));
    for (int k = 0; k < flat; ++k) rounds.push_back(rounds.back());
    return rounds;
}

std::vector<double> alternating(double percent, int count)
{
    std::vector<double> rounds;
    for (int k = 0; k < count; ++k) rounds.push_back(k % 2 ? 100 - percent : 100 + percent);
    return rounds;
}

TEST(SteadyState, TableOfSeries)
{
    const struct {
        const char* series;
        std::vector<double> rounds;
        bool reached;
        size_t rounds_;
        bool rangeHolds;  // of the window returned
        bool slopeHolds;
    } cases[] = {
        {"flat within 5 %", {100, 105, 95, 103, 97, 100, 104}, true, 5, true, true},
        // 3 % a round: the range holds (12.6 %), the line rises 12 % across five rounds.
        {"a climb that flattens after round 10", climbThenFlat(10, 10), true, 11, true, true},
        {"a climb that never flattens", climbThenFlat(25, 0), false, 25, true, false},
        {"12 % either way by turns", alternating(12, 25), false, 25, false, true},
        // "No more than 20 %": a range of exactly 20 % of the average holds.
        {"a range of exactly 20 %", {90, 110, 100, 100, 100}, true, 5, true, true},
        {"a range just over 20 %", {89.9, 110, 100, 100, 100}, false, 5, false, true},
        {"more than 25 rounds weigh only 25", alternating(12, 30), false, 25, false, true},
        {"four rounds are too few", {100, 100, 100, 100}, false, 4, false, false},
    };
    for (const auto& c : cases) {
        const SteadyState state = steadyStateOf(c.rounds);
        EXPECT_EQ(state.reached, c.reached) << c.series;
        EXPECT_EQ(state.rounds, c.rounds_) << c.series;
        if (c.rounds.size() < kSteadyWindowRounds) {
            EXPECT_FALSE(state.window) << c.series;
            continue;
        }
        ASSERT_TRUE(state.window) << c.series;
        EXPECT_EQ(state.window->lastRound, c.rounds_) << c.series;
        EXPECT_EQ(state.window->rangeHolds, c.rangeHolds) << c.series;
        EXPECT_EQ(state.window->slopeHolds, c.slopeHolds) << c.series;
    }
}

TEST(SteadyState, TheWindowsFigures)
{
    // 100, 102, ..., 108: the average 104, the line rises 2 a round.
    const std::vector<double> rounds{50, 100, 102, 104, 106, 108};
    const SteadyWindow window = steadyWindowAt(rounds, 6);
    EXPECT_DOUBLE_EQ(window.average, 104);
    EXPECT_DOUBLE_EQ(window.minimum, 100);
    EXPECT_DOUBLE_EQ(window.maximum, 108);
    EXPECT_DOUBLE_EQ(window.slopePerRound, 2);
    EXPECT_TRUE(window.steady());
    // Round 5's window still holds the 50.
    EXPECT_FALSE(steadyWindowAt(rounds, 5).rangeHolds);
    EXPECT_EQ(steadyStateOf(rounds).rounds, 6u);
}

}  // namespace
}  // namespace velmora
