// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// What a timeline shows, from timelines made by hand: where the write cache
// ends (and where a dip is not its end), the speeds, the slowest 1 %, and
// throttling at a warning temperature.

#include "engine/sustained/write_cache_finder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr uint64_t kMB = 1000000;

// One-second intervals of these speeds (MB/s), each writing what its speed says.
std::vector<SustainedSample> timeline(const std::vector<double>& speeds,
                                      const std::vector<double>& celsius = {})
{
    std::vector<SustainedSample> samples;
    uint64_t bytes = 0;
    for (size_t i = 0; i < speeds.size(); ++i) {
        SustainedSample s;
        s.endMs = static_cast<int64_t>(i + 1) * 1000;
        bytes += static_cast<uint64_t>(speeds[i]) * kMB;
        s.bytesWritten = bytes;
        s.mbPerSec = speeds[i];
        if (i < celsius.size()) s.celsius[0] = celsius[i];
        samples.push_back(s);
    }
    return samples;
}

std::vector<double> repeated(double speed, size_t count)
{
    return std::vector<double>(count, speed);
}

std::vector<double> joined(std::vector<double> a, const std::vector<double>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(WriteCacheFinder, TheCacheEndsWhereTheSpeedFallsForGood)
{
    const struct {
        const char* what;
        std::vector<double> speeds;
        std::optional<size_t> end;
        uint64_t cacheBytes;
        double inCache;
        std::optional<double> after;
    } cases[] = {
        {"flat", repeated(500, 30), std::nullopt, 30 * 500 * kMB, 500, std::nullopt},
        {"falls at 10", joined(repeated(900, 10), repeated(150, 20)), 10, 10 * 900 * kMB, 900, 150},
        {"falls by a third exactly: not below", joined(repeated(900, 10), repeated(600, 20)),
         std::nullopt, 10 * 900 * kMB + 20 * 600 * kMB, 600, std::nullopt},
        {"a dip of four intervals",
         joined(joined(repeated(900, 10), repeated(100, 4)), repeated(900, 10)), std::nullopt, 0,
         900, std::nullopt},
        {"a dip of six, then back",
         joined(joined(repeated(900, 10), repeated(100, 6)), repeated(900, 20)), std::nullopt, 0,
         900, std::nullopt},
        {"too short to tell", repeated(100, 4), std::nullopt, 4 * 100 * kMB, 100, std::nullopt},
        {"nothing", {}, std::nullopt, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WriteCacheFindings f = findWriteCache(timeline(c.speeds), {});
        EXPECT_EQ(f.cacheEndInterval, c.end);
        if (c.cacheBytes) {
            EXPECT_EQ(f.cacheBytes, c.cacheBytes);
        }
        EXPECT_DOUBLE_EQ(f.inCacheMbPerSec, c.inCache);
        EXPECT_EQ(f.afterCacheMbPerSec, c.after);
    }
}

// Thirty intervals are the fewest a finding is made from: with fewer the
// write cannot tell, and says so rather than claim no end or one.
TEST(WriteCacheFinder, AWriteTooShortToTellSaysSo)
{
    const std::vector<double> speeds = joined(repeated(900, 10), repeated(100, 20));
    const WriteCacheFindings thirty = findWriteCache(timeline(speeds), {});
    EXPECT_EQ(thirty.cacheEndInterval, 10u);
    EXPECT_FALSE(thirty.tooFewIntervals);
    for (const size_t count : {0, 1, 6, 29}) {
        SCOPED_TRACE(count);
        const WriteCacheFindings f =
            findWriteCache(timeline(std::vector<double>(speeds.begin(), speeds.begin() + count)),
                           {});
        EXPECT_FALSE(f.cacheEndInterval);
        EXPECT_TRUE(f.tooFewIntervals);
    }
}

// The slowest 1 % over the fastest 1 %: a steady drive reads near 100 %, one
// whose speed fell for good reads what it kept of it, whatever share of the
// write came after the fall.
TEST(WriteCacheFinder, TheSlowestPercentAndTheConsistency)
{
    // 200 intervals: two slow ones are the slowest 1 %, two fast ones the fastest.
    std::vector<double> speeds = repeated(400, 198);
    speeds[50] = 40;
    speeds[120] = 80;
    speeds.push_back(410);
    speeds.push_back(390);
    const WriteCacheFindings f = findWriteCache(timeline(speeds), {});
    EXPECT_DOUBLE_EQ(f.slowestPercentMbPerSec, 80);
    EXPECT_DOUBLE_EQ(f.consistency, 80.0 / 400);

    const WriteCacheFindings steady = findWriteCache(timeline(repeated(500, 100)), {});
    EXPECT_DOUBLE_EQ(steady.consistency, 1.0);
    for (const size_t fast : {10, 50, 150}) {
        SCOPED_TRACE(fast);
        const WriteCacheFindings fell =
            findWriteCache(timeline(joined(repeated(709, fast), repeated(150, 200 - fast))), {});
        EXPECT_NEAR(fell.consistency, 150.0 / 709, 1e-9);
    }
}

// Composite 45 → 82 °C against a warning at 80 °C: the intervals at or over
// it that also fell a third below their part's median throttled; a hot
// interval at full speed, a sensor without a threshold or one not read do not.
TEST(WriteCacheFinder, ThrottlingIsASlowIntervalAtAWarningTemperature)
{
    std::vector<double> speeds = repeated(1000, 20);
    std::vector<double> celsius;
    for (size_t i = 0; i < 20; ++i) celsius.push_back(45 + 37.0 * static_cast<double>(i) / 19);
    speeds[18] = 300;  // at 80.1 °C
    speeds[19] = 350;  // at 82 °C
    speeds[5] = 300;   // slow, but cool
    const std::vector<SustainedSample> samples = timeline(speeds, celsius);
    EXPECT_EQ(findWriteCache(samples, {80.0}).throttledIntervals, (std::vector<size_t>{18, 19}));
    EXPECT_TRUE(findWriteCache(samples, {NAN}).throttledIntervals.empty());
    EXPECT_TRUE(findWriteCache(samples, {}).throttledIntervals.empty());
    EXPECT_TRUE(findWriteCache(samples, {90.0}).throttledIntervals.empty());
}

}  // namespace
}  // namespace velmora
