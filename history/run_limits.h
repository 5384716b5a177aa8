// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What a run can make, to tell a run's JSON from a crafted one: ceilings far
// above anything a drive, a bus or a machine's memory reaches, so that a
// figure past its unit's ceiling, below zero or not finite is no run's.

#include <cstdint>
#include <optional>
#include <string>

#include "history/run_summary.h"

namespace velmora {

// The longest a transfer or a run can take: a day (--max-seconds' limit).
inline constexpr uint64_t kMaxRunSeconds = 86400;
inline constexpr uint64_t kMaxLatencyNs = kMaxRunSeconds * 1'000'000'000;
// The most transfers a queue-depth test can count: a billion a second for
// its longest (3600 s and 600 s of warm-up), nine times.
inline constexpr uint64_t kMaxTransfers = uint64_t{1'000'000'000} * 4200 * 9;

// Why the figure cannot be a run's ("rnd4k-q32t1-read mbPerSec -1 is no
// figure a run makes: 0 to 1000000 MB/s"), or nullopt where it can be.
std::optional<std::string> implausibleFigure(const RunFigure& figure);

}  // namespace velmora
