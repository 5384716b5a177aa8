// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The latency histogram: percentiles against the exact ones of known
// distributions, its buckets' width, merging, and rebuilding it from its
// buckets.

#include "engine/depth/latency_histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/depth/seeded_random.h"

namespace velmora {
namespace {

// The exact value at rank ceil(fraction × n) of sorted values.
double exactPercentile(std::vector<uint64_t> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto rank = std::max<size_t>(1, static_cast<size_t>(std::ceil(fraction * values.size())));
    return static_cast<double>(values[rank - 1]);
}

// Each distribution's p50, p99 and p99.9 within 1% of the exact value, the
// maximum and the mean exact.
TEST(LatencyHistogram, PercentilesOfKnownDistributionsWithinOnePercent)
{
    SeededRandom random(42);
    const struct {
        const char* name;
        uint64_t (*draw)(SeededRandom&);
    } distributions[] = {
        {"uniform 1 µs .. 10 ms", [](SeededRandom& r) { return 1000 + r.below(10000000); }},
        {"exponential, mean 80 µs",
         [](SeededRandom& r) {
             const double u = (static_cast<double>(r.below(1u << 30)) + 1) / double(1u << 30);
             return static_cast<uint64_t>(-std::log(u) * 80000.0) + 1;
         }},
        {"two modes: 20 µs and 3 ms",
         [](SeededRandom& r) {
             return r.below(100) < 95 ? 20000 + r.below(500) : 3000000 + r.below(90000);
         }},
        {"small values, 0 .. 300 ns", [](SeededRandom& r) { return r.below(300); }},
    };
    for (const auto& d : distributions) {
        LatencyHistogram histogram;
        std::vector<uint64_t> values;
        double sum = 0;
        for (int i = 0; i < 200000; ++i) {
            const uint64_t value = d.draw(random);
            values.push_back(value);
            histogram.add(value);
            sum += static_cast<double>(value);
        }
        for (const double fraction : {0.5, 0.99, 0.999}) {
            const double exact = exactPercentile(values, fraction);
            EXPECT_NEAR(histogram.percentileNs(fraction), exact, std::max(exact * 0.01, 0.5))
                << d.name << " at " << fraction;
        }
        EXPECT_EQ(histogram.maxNs(), *std::max_element(values.begin(), values.end())) << d.name;
        EXPECT_DOUBLE_EQ(histogram.percentileNs(1.0), static_cast<double>(histogram.maxNs()));
        EXPECT_NEAR(histogram.meanNs(), sum / static_cast<double>(values.size()), 1e-6 * sum);
    }
}

// Every bucket is at most 1/64 of its start wide, so its middle is within
// 0.8% of any value in it; values beyond the top land in the last bucket.
TEST(LatencyHistogram, BucketsAreNarrowAndContiguous)
{
    for (uint32_t bucket = 1; bucket + 1 < LatencyHistogram::kBuckets; ++bucket) {
        const uint64_t start = LatencyHistogram::bucketStartNs(bucket);
        const uint64_t next = LatencyHistogram::bucketStartNs(bucket + 1);
        ASSERT_GT(next, start) << bucket;
        ASSERT_LE(static_cast<double>(next - start), std::max(1.0, start / 64.0)) << bucket;
        ASSERT_EQ(LatencyHistogram::bucketOf(start), bucket);
        ASSERT_EQ(LatencyHistogram::bucketOf(next - 1), bucket);
    }
    EXPECT_EQ(LatencyHistogram::bucketOf(UINT64_MAX), LatencyHistogram::kBuckets - 1);
    EXPECT_LE(sizeof(LatencyHistogram), 17000u);
}

// Threads' histograms merged give what one histogram of all values gives.
TEST(LatencyHistogram, MergedEqualsOneOfAllValues)
{
    SeededRandom random(7);
    LatencyHistogram parts[3];
    LatencyHistogram whole;
    for (int i = 0; i < 30000; ++i) {
        const uint64_t value = 100 + random.below(5000000);
        parts[i % 3].add(value);
        whole.add(value);
    }
    LatencyHistogram merged;
    for (const LatencyHistogram& part : parts) merged.merge(part);
    EXPECT_EQ(merged.count(), whole.count());
    EXPECT_EQ(merged.maxNs(), whole.maxNs());
    EXPECT_EQ(merged.minNs(), whole.minNs());
    for (const double fraction : {0.5, 0.9, 0.99, 0.999})
        EXPECT_EQ(merged.percentileNs(fraction), whole.percentileNs(fraction)) << fraction;
    LatencyHistogram empty;
    EXPECT_EQ(empty.percentileNs(0.99), 0.0);
    EXPECT_EQ(empty.meanNs(), 0.0);
}

// Counts past 32 bits in a bucket, as many runs pooled give them, keep their
// place: 2 × (2^32 - 1) short transfers stay the median. A pool past 64 bits
// stops at the largest count rather than wrap to a few.
TEST(LatencyHistogram, MergedCountsBeyondThirtyTwoBitsDoNotWrap)
{
    using Bucket = LatencyHistogram::Bucket;
    const uint64_t shortNs = 25000;
    const uint64_t slowNs = 385876000;
    const uint64_t many = UINT32_MAX;
    const std::vector<Bucket> buckets = {{LatencyHistogram::bucketOf(shortNs), many},
                                         {LatencyHistogram::bucketOf(slowNs), 10}};
    const auto part =
        LatencyHistogram::fromBuckets(buckets, many * shortNs + 10 * slowNs, shortNs, slowNs);
    ASSERT_TRUE(part);
    LatencyHistogram pooled = *part;
    pooled.merge(*part);
    EXPECT_EQ(pooled.count(), 2 * (many + 10));
    EXPECT_EQ(pooled.buckets(),
              (std::vector<Bucket>{{buckets[0].index, 2 * many}, {buckets[1].index, 20}}));
    EXPECT_NEAR(pooled.percentileNs(0.5), shortNs, shortNs / 64.0);
    EXPECT_NEAR(pooled.percentileNs(0.999), shortNs, shortNs / 64.0);
    EXPECT_EQ(pooled.percentileNs(1.0), slowNs);

    const auto half =
        LatencyHistogram::fromBuckets(std::vector<Bucket>{{0, uint64_t{1} << 63}}, 0, 0, 0);
    ASSERT_TRUE(half);
    LatencyHistogram full = *half;
    full.merge(*half);
    EXPECT_EQ(full.count(), UINT64_MAX);
    EXPECT_EQ(full.buckets(), (std::vector<Bucket>{{0, UINT64_MAX}}));
}

// Its buckets, sum, minimum and maximum give the same histogram back.
TEST(LatencyHistogram, RebuiltFromItsBucketsIsTheSame)
{
    SeededRandom random(11);
    LatencyHistogram histogram;
    for (int i = 0; i < 20000; ++i)
        histogram.add(random.below(100) < 90 ? 30 + random.below(4000)
                                             : 2000000 + random.below(9000000));
    histogram.add(uint64_t{1} << 40);  // beyond the top: the last bucket
    const std::vector<LatencyHistogram::Bucket> buckets = histogram.buckets();
    ASSERT_FALSE(buckets.empty());
    EXPECT_EQ(buckets.back().index, LatencyHistogram::kBuckets - 1);
    uint64_t count = 0;
    for (const LatencyHistogram::Bucket& bucket : buckets) count += bucket.count;
    EXPECT_EQ(count, histogram.count());

    const auto rebuilt = LatencyHistogram::fromBuckets(buckets, histogram.sumNs(),
                                                       histogram.minNs(), histogram.maxNs());
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(*rebuilt == histogram);
    for (const double fraction : {0.5, 0.99, 0.999, 1.0})
        EXPECT_EQ(rebuilt->percentileNs(fraction), histogram.percentileNs(fraction)) << fraction;

    const auto empty = LatencyHistogram::fromBuckets({}, 0, 0, 0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(*empty == LatencyHistogram());
}

// What no histogram could have been is refused rather than rebuilt wrong.
TEST(LatencyHistogram, BucketsThatCannotBeAHistogramAreRefused)
{
    using Bucket = LatencyHistogram::Bucket;
    // Two values, 100 and 1000 ns: a histogram to spoil one figure at a time.
    const uint32_t low = LatencyHistogram::bucketOf(100);
    const uint32_t high = LatencyHistogram::bucketOf(1000);
    ASSERT_TRUE(LatencyHistogram::fromBuckets(std::vector<Bucket>{{low, 1}, {high, 1}}, 1100, 100,
                                              1000));
    const struct {
        const char* name;
        std::vector<Bucket> buckets;
        uint64_t sumNs, minNs, maxNs;
    } cases[] = {
        {"an index past the last bucket",
         {{low, 1}, {LatencyHistogram::kBuckets, 1}},
         1100,
         100,
         1000},
        {"indices not rising", {{high, 1}, {low, 1}}, 1100, 100, 1000},
        {"an index twice", {{low, 1}, {low, 1}}, 200, 100, 100},
        {"an empty bucket", {{low, 1}, {high, 0}}, 100, 100, 100},
        {"counts past 64 bits together", {{low, UINT64_MAX}, {high, 1}}, UINT64_MAX, 100, 1000},
        {"the minimum outside the first bucket", {{low, 1}, {high, 1}}, 1100, 99, 1000},
        {"the maximum outside the last bucket", {{low, 1}, {high, 1}}, 1100, 100, 2000},
        {"the minimum above the maximum", {{low, 2}}, 200, 100, 99},
        // Bucket 100 holds 100 alone, the other 1000 to 1007: with the
        // maximum at 1000, the two add up to 1100.
        {"a sum below what the buckets hold", {{low, 1}, {high, 1}}, 1099, 100, 1000},
        {"a sum above what the buckets hold", {{low, 1}, {high, 1}}, 1101, 100, 1000},
        {"more nanoseconds than 64 bits count",
         {{LatencyHistogram::kBuckets - 1, UINT32_MAX}},
         UINT64_MAX - 1,
         uint64_t{1} << 40,
         uint64_t{1} << 40},
        {"figures without buckets", {}, 5, 0, 5},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(LatencyHistogram::fromBuckets(c.buckets, c.sumNs, c.minNs, c.maxNs)) << c.name;
}

}  // namespace
}  // namespace velmora
