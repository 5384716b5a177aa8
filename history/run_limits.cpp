// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/run_limits.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace velmora {

namespace {

// A terabyte a second, a thousand times a fast drive's speed.
constexpr double kMaxBytesPerSec = 1e12;

// The ceiling of a unit's figures; a unit not named here has that of bytes.
double ceilingOf(std::string_view unit)
{
    static constexpr struct {
        std::string_view unit;
        double ceiling;
    } kCeilings[] = {
        {"KB/s", kMaxBytesPerSec / 1024},
        {"MB/s", kMaxBytesPerSec / 1e6},
        // The smallest transfer a run makes is 512 bytes; a copy operation is several.
        {"IOPS", kMaxBytesPerSec / 512},
        {"ops/min", kMaxBytesPerSec / 512 * 60},
        {"µs", kMaxLatencyNs / 1000.0},
        {"bytes", kMaxBytesPerSec * kMaxRunSeconds},
    };
    for (const auto& c : kCeilings)
        if (c.unit == unit) return c.ceiling;
    return kMaxBytesPerSec * kMaxRunSeconds;
}

}  // namespace

std::optional<std::string> implausibleFigure(const RunFigure& figure)
{
    const double ceiling = ceilingOf(figure.unit);
    if (std::isfinite(figure.value) && figure.value >= 0 && figure.value <= ceiling)
        return std::nullopt;
    char range[96];
    std::snprintf(range, sizeof range, "%g is no figure a run makes: 0 to %.0f ", figure.value,
                  ceiling);
    return figure.test + ' ' + figure.figure + ' ' + range + figure.unit;
}

}  // namespace velmora
