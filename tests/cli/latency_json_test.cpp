// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A queue-depth test's latency histogram through the runner's JSON: read
// back it is the same histogram, histograms of several runs read back merge
// into that of all their values, and what is not one is refused.

#include "output/json/latency_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

#include "engine/depth/seeded_random.h"
#include "history/fleet_comparison.h"

namespace velmora {
namespace {

// Latencies as a drive gives them: mostly short, a slow tail.
std::vector<uint64_t> latencies(uint64_t seed, uint64_t typicalNs, size_t count)
{
    SeededRandom random(seed);
    std::vector<uint64_t> values;
    for (size_t i = 0; i < count; ++i) {
        const bool slow = random.below(1000) < 15;
        values.push_back(slow ? typicalNs * 40 + random.below(typicalNs * 200)
                              : typicalNs / 2 + random.below(typicalNs));
    }
    return values;
}

LatencyHistogram histogramOf(const std::vector<uint64_t>& values)
{
    LatencyHistogram histogram;
    for (const uint64_t value : values) histogram.add(value);
    return histogram;
}

// What a reader of the runner's output gets: the text parsed again.
std::optional<LatencyHistogram> readBack(const LatencyHistogram& histogram)
{
    return latencyHistogramOf(Json::parse(jsonText(latencyHistogramJson(histogram))));
}

void expectSamePercentiles(const LatencyHistogram& actual, const LatencyHistogram& expected)
{
    for (const double fraction : {0.5, 0.9, 0.99, 0.999, 1.0})
        EXPECT_EQ(actual.percentileNs(fraction), expected.percentileNs(fraction)) << fraction;
    EXPECT_EQ(actual.meanNs(), expected.meanNs());
    EXPECT_EQ(actual.minNs(), expected.minNs());
}

TEST(LatencyJson, AHistogramWrittenAndReadBackGivesTheSamePercentiles)
{
    const LatencyHistogram histogram = histogramOf(latencies(1, 80000, 50000));
    const Json json = latencyHistogramJson(histogram);
    EXPECT_EQ(json.at("subBits"), 6);
    EXPECT_EQ(json.at("count"), 50000u);
    // Only the buckets that hold values, by index.
    uint64_t counted = 0;
    uint64_t previous = 0;
    for (const Json& bucket : json.at("buckets")) {
        ASSERT_EQ(bucket.size(), 2u);
        EXPECT_GT(bucket[0].get<uint64_t>() + 1, previous);
        EXPECT_GT(bucket[1].get<uint64_t>(), 0u);
        previous = bucket[0].get<uint64_t>() + 1;
        counted += bucket[1].get<uint64_t>();
    }
    EXPECT_EQ(counted, 50000u);

    const std::optional<LatencyHistogram> back = readBack(histogram);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == histogram);
    expectSamePercentiles(*back, histogram);

    const std::optional<LatencyHistogram> empty = readBack(LatencyHistogram());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->count(), 0u);
}

// Two machines' runs, each read from its JSON and merged: the pooled
// percentiles are those of all their values in one histogram.
TEST(LatencyJson, HistogramsMergedFromJsonEqualTheHistogramOfThePooledValues)
{
    const std::vector<uint64_t> first = latencies(2, 60000, 30000);
    const std::vector<uint64_t> second = latencies(3, 250000, 12000);
    std::vector<uint64_t> pooled = first;
    pooled.insert(pooled.end(), second.begin(), second.end());

    LatencyHistogram merged;
    for (const LatencyHistogram& part : {histogramOf(first), histogramOf(second)}) {
        const std::optional<LatencyHistogram> back = readBack(part);
        ASSERT_TRUE(back);
        merged.merge(*back);
    }
    const LatencyHistogram whole = histogramOf(pooled);
    EXPECT_TRUE(merged == whole);
    expectSamePercentiles(merged, whole);
}

// Two valid files of many transfers: 2^32 - 1 at 25 µs and 10 at 385,876 µs
// each. Their pool's median is 25 µs, its count that of both; each file, and
// one of an earlier build whose counts stayed within 32 bits, reads back whole.
TEST(LatencyJson, FilesOfMoreThanThirtyTwoBitsOfTransfersPoolWithoutWrapping)
{
    const uint64_t shortNs = 25000;
    const uint64_t slowNs = 385876000;
    const uint64_t many = UINT32_MAX;
    const Json file = Json::parse(
        R"({"subBits": 6, "count": 4294967305, "sumNs": 107378041135000, "minNs": 25000,
            "maxNs": 385876000, "buckets": [[)" +
        std::to_string(LatencyHistogram::bucketOf(shortNs)) + ", 4294967295], [" +
        std::to_string(LatencyHistogram::bucketOf(slowNs)) + ", 10]]}");
    ASSERT_EQ(file.at("sumNs").get<uint64_t>(), many * shortNs + 10 * slowNs);
    const std::optional<LatencyHistogram> one = latencyHistogramOf(file);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->count(), many + 10);

    const PooledLatency pooled = pooledLatency({&*one, &*one});
    EXPECT_EQ(pooled.transfers, 2 * (many + 10));
    EXPECT_NEAR(pooled.p50Us, 25, 25 / 64.0);
    EXPECT_NEAR(pooled.p999Us, 25, 25 / 64.0);

    LatencyHistogram both = *one;
    both.merge(*one);
    const std::optional<LatencyHistogram> back = readBack(both);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == both);
    EXPECT_EQ(latencyHistogramJson(both).at("buckets")[0][1].get<uint64_t>(), 2 * many);
}

TEST(LatencyJson, WhatIsNotAHistogramOfThisResolutionIsRefused)
{
    const Json valid = latencyHistogramJson(histogramOf({100, 1000, 1000, 5000}));
    ASSERT_TRUE(latencyHistogramOf(valid));
    const struct {
        const char* name;
        std::function<void(Json&)> spoil;
    } cases[] = {
        {"another resolution", [](Json& j) { j["subBits"] = 5; }},
        {"a count that is not the buckets'", [](Json& j) { j["count"] = 5; }},
        {"a negative sum", [](Json& j) { j["sumNs"] = -7100; }},
        {"a fractional minimum", [](Json& j) { j["minNs"] = 100.5; }},
        {"a maximum as text", [](Json& j) { j["maxNs"] = "5000"; }},
        {"no buckets", [](Json& j) { j.erase("buckets"); }},
        {"buckets not a list", [](Json& j) { j["buckets"] = Json::object(); }},
        {"a bucket of three numbers", [](Json& j) { j["buckets"][0].push_back(1); }},
        {"a negative bucket count", [](Json& j) { j["buckets"][0][1] = -1; }},
        {"a bucket past the last",
         [](Json& j) {
             j["buckets"].push_back({LatencyHistogram::kBuckets, 1});
         }},
        {"a bucket index beyond 32 bits",
         [](Json& j) { j["buckets"][0][0] = uint64_t{1} << 32 | 100; }},
        {"a sum the values cannot have", [](Json& j) { j["sumNs"] = 100; }},
        {"not an object", [](Json& j) { j = Json::array(); }},
    };
    for (const auto& c : cases) {
        Json json = valid;
        c.spoil(json);
        EXPECT_FALSE(latencyHistogramOf(json)) << c.name;
    }
}

}  // namespace
}  // namespace velmora
