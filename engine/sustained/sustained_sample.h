// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// One interval of a sustained write: what it wrote, how fast, and the
// drive's temperatures at its end.

#include <array>
#include <cmath>
#include <cstdint>

namespace velmora {

// The most temperature sensors a drive's samples carry.
inline constexpr size_t kMaxDriveSensors = 8;

struct SustainedSample {
    int64_t endMs = 0;  // since the write began
    // By the interval's end, all intervals before it included (a read-back's:
    // the bytes read so far).
    uint64_t bytesWritten = 0;
    double mbPerSec = 0;  // 10^6 bytes per second completed in the interval
    double iops = 0;
    double p99LatencyUs = 0;  // of the transfers completed within it; NaN where none did
    // °C of each of the drive's sensors, in the order they were found; NaN
    // where one could not be read.
    std::array<double, kMaxDriveSensors> celsius{NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN};
};

}  // namespace velmora
