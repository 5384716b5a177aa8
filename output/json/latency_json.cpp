// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/json/latency_json.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "history/run_limits.h"

namespace velmora {

namespace {

// `value` when it is a whole number of 0 or more.
std::optional<uint64_t> countOf(const Json& value)
{
    if (value.is_number_unsigned()) return value.get<uint64_t>();
    // A count set from a signed C++ integer is stored as signed even when it is positive, so 5 may
    // arrive either way and both are taken. A negative number or a real such as 5.0 falls through
    // to nullopt.
    if (value.is_number_integer() && value.get<int64_t>() >= 0)
        return static_cast<uint64_t>(value.get<int64_t>());
    return std::nullopt;
}

// A missing member and one that is no count both give nullopt, so callers need a single test for
// either.
std::optional<uint64_t> countOf(const Json& object, const char* key)
{
    const auto member = object.find(key);
    if (member == object.end()) return std::nullopt;
    return countOf(*member);
}

}  // namespace

Json latencyHistogramJson(const LatencyHistogram& histogram)
{
    // Made an array up front: a histogram without values must give [], as latencyHistogramOf turns
    // down a null here.
    Json buckets = Json::array();
    for (const LatencyHistogram::Bucket& bucket : histogram.buckets())
        buckets.push_back(Json::array({bucket.index, bucket.count}));
    Json json;
    json["subBits"] = LatencyHistogram::kSubBits;
    json["count"] = histogram.count();
    json["sumNs"] = histogram.sumNs();
    json["minNs"] = histogram.minNs();
    json["maxNs"] = histogram.maxNs();
    json["buckets"] = std::move(buckets);
    return json;
}

std::optional<LatencyHistogram> latencyHistogramOf(const Json& json)
{
    if (!json.is_object()) return std::nullopt;
    const std::optional<uint64_t> subBits = countOf(json, "subBits");
    const std::optional<uint64_t> count = countOf(json, "count");
    const std::optional<uint64_t> sumNs = countOf(json, "sumNs");
    const std::optional<uint64_t> minNs = countOf(json, "minNs");
    const std::optional<uint64_t> maxNs = countOf(json, "maxNs");
    const auto list = json.find("buckets");
    // The resolution has to match before any bucket is read, since an index stands for the same
    // range of values only at the same "subBits". The list is tested against end() before it is
    // dereferenced.
    if (!subBits || *subBits != LatencyHistogram::kSubBits || !count || !sumNs || !minNs ||
        !maxNs || list == json.end() || !list->is_array())
        return std::nullopt;
    if (*count > kMaxTransfers || *maxNs > kMaxLatencyNs) return std::nullopt;
    std::vector<LatencyHistogram::Bucket> buckets;
    for (const Json& pair : *list) {
        // One malformed pair rejects the whole histogram; skipping it would quietly shift the
        // percentiles.
        if (!pair.is_array() || pair.size() != 2) return std::nullopt;
        const std::optional<uint64_t> index = countOf(pair[0]);
        const std::optional<uint64_t> values = countOf(pair[1]);
        // The index is checked as 64 bits, before the cast: 4294967299 would otherwise be narrowed
        // to 3 and pass for a real bucket.
        if (!index || *index >= LatencyHistogram::kBuckets || !values) return std::nullopt;
        buckets.push_back({static_cast<uint32_t>(*index), *values});
    }
    std::optional<LatencyHistogram> histogram =
        LatencyHistogram::fromBuckets(buckets, *sumNs, *minNs, *maxNs);
    // fromBuckets is not given the stated count, so the two can be compared: buckets [[3, 2], [7,
    // 1]] hold 3 values, and a "count" of 4 beside them gives nullopt.
    if (!histogram || histogram->count() != *count) return std::nullopt;
    return histogram;
}

std::map<std::string, LatencyHistogram> latencyHistogramsOf(const Json& run)
{
    std::map<std::string, LatencyHistogram> histograms;
    // A run of another shape gives an empty map, not an error. contains() comes first because
    // operator[] on a const object must not be given an absent key.
    if (!run.is_object() || !run.contains("tests") || !run["tests"].is_array()) return histograms;
    for (const Json& test : run["tests"]) {
        if (!test.is_object() || !test.contains("latencyHistogram") || !test.contains("test"))
            continue;
        if (!test["test"].is_string()) continue;
        // A histogram that cannot be read leaves out its own test alone. If a test name comes
        // twice, emplace keeps the first.
        if (std::optional<LatencyHistogram> h = latencyHistogramOf(test["latencyHistogram"]))
            histograms.emplace(test["test"].get<std::string>(), *h);
    }
    return histograms;
}

}  // namespace velmora
