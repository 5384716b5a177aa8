// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/sustained/write_cache_finder.h"

#include <algorithm>

#include "engine/depth/depth_run.h"

namespace velmora {

namespace {

// Finds in a finished timeline where the speed drops for good, then describes the parts before and
// after that point. The end is looked for first, because the cache's size, both medians and the
// choice of cool reference depend on it. Speeds are compared through medians, so a single stall or
// burst hardly moves a limit. Throttling is judged last, each hot interval against cool ones.
constexpr double kDropFactor = 2.0 / 3.0;  // a third below

double medianSpeed(const std::vector<SustainedSample>& samples, size_t first, size_t end)
{
    std::vector<double> speeds;
    for (size_t i = first; i < end; ++i) speeds.push_back(samples[i].mbPerSec);
    return medianOf(std::move(speeds));
}

// The first interval the speed falls from for good, if any.
std::optional<size_t> cacheEnd(const std::vector<SustainedSample>& samples)
{
    // At least one interval must come before the end and kCacheEndIntervals from it on, so 30
    // samples allow starts 1 to 25. A median of 600 MB/s before the start sets the limit at 400.
    for (size_t start = 1; start + kCacheEndIntervals <= samples.size(); ++start) {
        const double limit = medianSpeed(samples, 0, start) * kDropFactor;
        const bool held =
            std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(start),
                        samples.begin() + static_cast<std::ptrdiff_t>(start + kCacheEndIntervals),
                        [limit](const SustainedSample& s) { return s.mbPerSec < limit; });
        // The median of the whole rest rejects a long pause after which the speed recovers.
        if (held && medianSpeed(samples, start, samples.size()) < limit) return start;
    }
    return std::nullopt;
}

// Nearest rank: the smallest speed at or above the given share of intervals.
double percentileSpeed(const std::vector<SustainedSample>& samples, double share)
{
    std::vector<double> speeds;
    speeds.reserve(samples.size());
    for (const SustainedSample& s : samples) speeds.push_back(s.mbPerSec);
    std::sort(speeds.begin(), speeds.end());
    // Of 250 speeds, a share of 0.01 gives 2.5, so rank 3, the third slowest; of 30 it gives rank
    // 1. There must be at least one sample, or the clamp's bounds cross.
    const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(speeds.size())));
    return speeds[std::clamp<size_t>(rank, 1, speeds.size()) - 1];
}

bool atWarning(const SustainedSample& sample, const std::vector<double>& warningCelsius)
{
    for (size_t s = 0; s < warningCelsius.size() && s < kMaxDriveSensors; ++s) {
        // A temperature that could not be read is NaN and compares false, so it never counts as a
        // warning.
        if (!std::isnan(warningCelsius[s]) && sample.celsius[s] >= warningCelsius[s]) return true;
    }
    return false;
}

}  // namespace

WriteCacheFindings findWriteCache(const std::vector<SustainedSample>& samples,
                                  const std::vector<double>& warningCelsius)
{
    WriteCacheFindings findings;
    findings.tooFewIntervals = samples.size() < kFewestSamplesToTell;
    if (samples.empty()) return findings;
    if (!findings.tooFewIntervals) findings.cacheEndInterval = cacheEnd(samples);
    const size_t end = findings.cacheEndInterval.value_or(samples.size());
    // bytesWritten is cumulative, so the last interval before the end already holds the sum.
    findings.cacheBytes = end > 0 ? samples[end - 1].bytesWritten : 0;
    findings.inCacheMbPerSec = medianSpeed(samples, 0, end);
    if (findings.cacheEndInterval)
        findings.afterCacheMbPerSec = medianSpeed(samples, end, samples.size());
    findings.slowestPercentMbPerSec = percentileSpeed(samples, 0.01);
    const double fastest = percentileSpeed(samples, 0.99);
    findings.consistency = fastest > 0 ? findings.slowestPercentMbPerSec / fastest : 0;
    // Each interval at a warning temperature against the cool intervals of
    // its part (in or after the cache), or of the whole write where its part
    // has none.
    const auto coolMedian = [&](size_t first, size_t last) {
        std::vector<double> speeds;
        for (size_t i = first; i < last; ++i)
            if (!atWarning(samples[i], warningCelsius)) speeds.push_back(samples[i].mbPerSec);
        return speeds.empty() ? std::optional<double>()
                              : std::optional<double>(medianOf(std::move(speeds)));
    };
    const std::optional<double> coolAll = coolMedian(0, samples.size());
    // Without a cache's end the second range is empty and gives no median; no index reaches end
    // then, so it is not consulted.
    const std::optional<double> coolParts[2] = {coolMedian(0, end),
                                                coolMedian(end, samples.size())};
    for (size_t i = 0; i < samples.size(); ++i) {
        if (!atWarning(samples[i], warningCelsius)) continue;
        const std::optional<double> reference = coolParts[i >= end] ? coolParts[i >= end] : coolAll;
        // With no cool interval in the whole write there is no reference, and nothing is marked as
        // throttled.
        if (reference && samples[i].mbPerSec < *reference * kDropFactor)
            findings.throttledIntervals.push_back(i);
    }
    return findings;
}

}  // namespace velmora
