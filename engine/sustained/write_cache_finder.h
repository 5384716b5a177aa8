// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What a sustained write's timeline shows: where the drive's write cache
// ran out, the speed in it and after it, the slowest intervals, and where
// the drive throttled as it grew hot.
//
// The rules, in the words the summary uses:
// - the cache ends at the first interval from which the speed stays at least
//   a third below the median of the intervals before it for at least
//   kCacheEndIntervals intervals, and the median of everything from there on
//   is that low too (a pause is not the end); the amount written before that
//   interval is the cache's size;
// - the speed in the cache is the median of the intervals before its end,
//   after it the median of the rest; without an end, the median of all;
// - the slowest 1 % is the first percentile of the intervals' speeds, the
//   consistency that divided by the fastest 1 % (the 99th percentile): a
//   drive that keeps its speed reads near 100 %, one that falls from 709 to
//   150 MB/s about 21 %;
// - a write of fewer than kFewestSamplesToTell intervals is too short for
//   any of this to be found with confidence: no cache's end is looked for;
// - an interval throttled when a sensor with a warning threshold had reached
//   it and the speed was a third below the median of the cool intervals
//   (none at a warning) of its part, in or after the cache, or of the whole
//   write where its part has none: a drive that slows for good when hot
//   shows both a cache's end and throttling.

#include <optional>
#include <vector>

#include "engine/sustained/sustained_sample.h"

namespace velmora {

inline constexpr size_t kCacheEndIntervals = 5;
// The fewest intervals a write needs for its cache's end (or its absence) to
// be told; the write shortens its intervals to give at least as many.
inline constexpr size_t kFewestSamplesToTell = 30;

struct WriteCacheFindings {
    std::optional<size_t> cacheEndInterval;  // the first interval after the cache
    bool tooFewIntervals = false;            // fewer than kFewestSamplesToTell: too short to tell
    uint64_t cacheBytes = 0;                 // written before it; without one, everything written
    double inCacheMbPerSec = 0;
    std::optional<double> afterCacheMbPerSec;
    double slowestPercentMbPerSec = 0;  // the first percentile of the intervals
    double consistency = 0;             // that ÷ the 99th percentile
    std::vector<size_t> throttledIntervals;
};

// warningCelsius: each sensor's warning threshold, in the samples' order;
// NaN where it has none.
WriteCacheFindings findWriteCache(const std::vector<SustainedSample>& samples,
                                  const std::vector<double>& warningCelsius);

}  // namespace velmora
