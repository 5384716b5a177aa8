// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/run/confidence_interval.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora {

namespace {

// t(0.975, df) for df 1 to 30, to four decimals.
constexpr std::array<double, 30> kT975{
    12.7062, 4.3027, 3.1824, 2.7764, 2.5706, 2.4469, 2.3646, 2.3060, 2.2622, 2.2281,
    2.2010,  2.1788, 2.1604, 2.1448, 2.1314, 2.1199, 2.1098, 2.1009, 2.0930, 2.0860,
    2.0796,  2.0739, 2.0687, 2.0639, 2.0595, 2.0555, 2.0518, 2.0484, 2.0452, 2.0423};

}  // namespace

double medianOf(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double studentT975(uint32_t degrees)
{
    if (degrees == 0) degrees = 1;
    if (degrees <= kT975.size()) return kT975[degrees - 1];
    // Beyond the table, the normal quantile with its first correction term.
    constexpr double kZ = 1.959964;
    return kZ + (kZ * kZ * kZ + kZ) / (4.0 * degrees);
}

std::optional<ConfidenceInterval> confidenceInterval95(std::span<const double> values)
{
    if (values.size() < 2) return std::nullopt;
    const double n = static_cast<double>(values.size());
    double sum = 0;
    for (const double value : values) sum += value;
    const double mean = sum / n;
    double squares = 0;
    for (const double value : values) squares += (value - mean) * (value - mean);
    const double halfWidth =
        studentT975(static_cast<uint32_t>(values.size() - 1)) * std::sqrt(squares / (n - 1) / n);
    // No figure a run measures is below zero, so neither is its interval's low end.
    return ConfidenceInterval{std::max(mean - halfWidth, 0.0), mean + halfWidth,
                              static_cast<uint32_t>(values.size())};
}

bool withinPercent(const ConfidenceInterval& interval, double figure, double percent)
{
    const double room = std::fabs(figure) * percent / 100;
    return interval.low >= figure - room && interval.high <= figure + room;
}

bool intervalsApart(const ConfidenceInterval& a, const ConfidenceInterval& b)
{
    return a.high < b.low || b.high < a.low;
}

}  // namespace velmora
