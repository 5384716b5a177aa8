// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/sustained/interval_sample.h"

#include <cmath>

namespace velmora {

// Turns one engine measurement into one point of the timeline, with 8 blocks of 1 MiB drained in
// 10 ms giving about 839 MB/s and 800 IOPS; a measurement without any time keeps both at 0.
SustainedSample intervalSample(const DepthMeasurement& m, uint64_t movedBlocks, uint32_t blockBytes,
                               uint64_t bytesSoFar, int64_t endMs,
                               const std::vector<DriveSensor>& sensors)
{
    SustainedSample sample;
    sample.endMs = endMs;
    sample.bytesWritten = bytesSoFar;
    const uint64_t ns = m.drainedNs ? m.drainedNs : m.elapsedNs;
    if (ns > 0) {
        const double seconds = static_cast<double>(ns) / 1e9;
        sample.mbPerSec = static_cast<double>(movedBlocks * blockBytes) / seconds / 1e6;
        sample.iops = static_cast<double>(movedBlocks) / seconds;
    }
    // None completed within the interval itself: no latency to tell.
    sample.p99LatencyUs = m.transfers ? m.latency.percentileNs(0.99) / 1e3 : NAN;
    // Sensors past the array's end are ignored, and slots without a sensor keep their NaN.
    for (size_t s = 0; s < sensors.size() && s < kMaxDriveSensors; ++s)
        sample.celsius[s] = readCelsius(sensors[s]);
    return sample;
}

}  // namespace velmora
