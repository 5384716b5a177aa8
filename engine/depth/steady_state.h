// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The steady-state rule of SNIA's Solid State Storage Performance Test
// Specification (PTS 2.0.2, 2.1.24) over a test's rounds: steady once, over
// the last five rounds, (a) the largest less the smallest is no more than
// 20 % of their average and (b) the best-fit line's rise or fall across those
// rounds is no more than 10 % of it, both at once; at most 25 rounds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace velmora {

inline constexpr size_t kSteadyWindowRounds = 5;
inline constexpr size_t kMostSteadyRounds = 25;
inline constexpr double kSteadyRangePercent = 20;
inline constexpr double kSteadySlopePercent = 10;

// The five rounds that end at one round, as the rule weighs them.
struct SteadyWindow {
    size_t lastRound = 0;  // 1-based: the window is rounds lastRound - 4 to lastRound
    double average = 0;
    double minimum = 0;
    double maximum = 0;
    double slopePerRound = 0;  // the best-fit line's rise per round
    bool rangeHolds = false;   // (a)
    bool slopeHolds = false;   // (b)
    bool steady() const { return rangeHolds && slopeHolds; }
};

struct SteadyState {
    bool reached = false;
    size_t rounds = 0;  // the rounds weighed: to the first steady one, else all (at most 25)
    // The first steady window, else the last one weighed; none before five rounds.
    std::optional<SteadyWindow> window;
};

// The five rounds that end at round lastRound (1-based, at least 5) of the series.
SteadyWindow steadyWindowAt(std::span<const double> rounds, size_t lastRound);

// The rule over a test's rounds in the order measured: the first round from
// the fifth on at which it holds, looking at no more than 25.
SteadyState steadyStateOf(std::span<const double> rounds);

}  // namespace velmora
