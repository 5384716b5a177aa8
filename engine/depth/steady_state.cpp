// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/depth/steady_state.h"

#include <algorithm>
#include <cmath>

namespace velmora {

SteadyWindow steadyWindowAt(std::span<const double> rounds, size_t lastRound)
{
    SteadyWindow window;
    window.lastRound = lastRound;
    const std::span<const double> five =
        rounds.subspan(lastRound - kSteadyWindowRounds, kSteadyWindowRounds);
    double sum = 0;
    for (const double value : five) sum += value;
    window.average = sum / kSteadyWindowRounds;
    const auto [low, high] = std::minmax_element(five.begin(), five.end());
    window.minimum = *low;
    window.maximum = *high;
    // Least squares over x = 0..4, whose mean is 2 and whose squares about it add to 10.
    double rise = 0;
    for (size_t x = 0; x < five.size(); ++x)
        rise += (static_cast<double>(x) - 2.0) * (five[x] - window.average);
    window.slopePerRound = rise / 10.0;
    // "No more than": a range of exactly 20 % (or a rise of exactly 10 %) holds.
    const double scale = std::fabs(window.average);
    window.rangeHolds = (window.maximum - window.minimum) * 100 <= kSteadyRangePercent * scale;
    window.slopeHolds = std::fabs(window.slopePerRound) * (kSteadyWindowRounds - 1) * 100 <=
                        kSteadySlopePercent * scale;
    return window;
}

SteadyState steadyStateOf(std::span<const double> rounds)
{
    SteadyState state;
    const size_t weighed = std::min(rounds.size(), kMostSteadyRounds);
    for (size_t last = kSteadyWindowRounds; last <= weighed; ++last) {
        state.window = steadyWindowAt(rounds, last);
        if (state.window->steady()) {
            state.reached = true;
            state.rounds = last;
            return state;
        }
    }
    state.rounds = weighed;
    return state;
}

}  // namespace velmora
