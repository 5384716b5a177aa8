// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The latency histogram: percentiles against the exact ones of known
// distributions, its buckets' width, and merging.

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
         [](SeededRandom& r) { return r.below(100) < 95 ? 20000 + r.below(500) : 3000000 + r.below(90000); }},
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
    EXPECT_LE(sizeof(LatencyHistogram), 9000u);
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

}  // namespace
}  // namespace velmora
