// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/depth/latency_histogram.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace velmora {

namespace {

// Maps latencies to bucket indices and back, and answers percentiles by walking the bucket counts
// up to a rank. The sum, minimum and maximum are kept beside the counts, because a bucket alone
// loses the exact values. Export lists the filled buckets, and rebuilding accepts such a list only
// if it agrees with those three figures.
uint64_t saturatingAdd(uint64_t a, uint64_t b)
{
    uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

uint64_t saturatingProduct(uint64_t a, uint64_t b)
{
    uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

}  // namespace

uint32_t LatencyHistogram::bucketOf(uint64_t valueNs)
{
    if (valueNs < kSteps) return static_cast<uint32_t>(valueNs);
    const int exponent = static_cast<int>(std::bit_width(valueNs)) - 1;
    // This bucket is also the top step of the last octave, so it has no upper bound of its own.
    if (exponent > kTopExponent) return kBuckets - 1;  // beyond 2^37 ns: the last bucket
    // The shift leaves a number from 64 to 127 and the mask drops its leading bit. For 1000 the
    // exponent is 9, 1000 >> 3 is 125, the step is 61 and the bucket 4 * 64 + 61 = 317.
    const uint32_t step = static_cast<uint32_t>(valueNs >> (exponent - kSubBits)) & (kSteps - 1);
    return static_cast<uint32_t>(exponent - kSubBits + 1) * kSteps + step;
}

uint64_t LatencyHistogram::bucketStartNs(uint32_t bucket)
{
    if (bucket < kSteps) return bucket;
    // Undoes bucketOf: bucket 317 gives exponent 9 and step 61, so it starts at 125 << 3 = 1000.
    const int exponent = static_cast<int>(bucket / kSteps) + kSubBits - 1;
    const uint64_t step = bucket % kSteps;
    return (uint64_t{kSteps} + step) << (exponent - kSubBits);
}

void LatencyHistogram::add(uint64_t valueNs)
{
    ++m_counts[bucketOf(valueNs)];
    ++m_count;
    m_sumNs += valueNs;
    m_minNs = std::min(m_minNs, valueNs);
    m_maxNs = std::max(m_maxNs, valueNs);
}

void LatencyHistogram::merge(const LatencyHistogram& other)
{
    for (uint32_t i = 0; i < kBuckets; ++i)
        m_counts[i] = saturatingAdd(m_counts[i], other.m_counts[i]);
    m_count = saturatingAdd(m_count, other.m_count);
    m_sumNs = saturatingAdd(m_sumNs, other.m_sumNs);
    // An empty histogram holds UINT64_MAX as minimum and 0 as maximum, so merging one changes
    // neither.
    m_minNs = std::min(m_minNs, other.m_minNs);
    m_maxNs = std::max(m_maxNs, other.m_maxNs);
}

std::vector<LatencyHistogram::Bucket> LatencyHistogram::buckets() const
{
    std::vector<Bucket> buckets;
    for (uint32_t i = 0; i < kBuckets; ++i) {
        if (m_counts[i]) buckets.push_back({i, m_counts[i]});
    }
    return buckets;
}

std::optional<LatencyHistogram> LatencyHistogram::fromBuckets(std::span<const Bucket> buckets,
                                                              uint64_t sumNs, uint64_t minNs,
                                                              uint64_t maxNs)
{
    LatencyHistogram histogram;
    if (buckets.empty()) {
        // An empty histogram reports 0 for all three, though its stored minimum stays UINT64_MAX
        // for later merges.
        if (sumNs || minNs || maxNs) return std::nullopt;
        return histogram;
    }
    for (size_t i = 0; i < buckets.size(); ++i) {
        const Bucket& bucket = buckets[i];
        // Strictly rising indices rule out duplicates and make front() and back() the lowest and
        // highest buckets for the check below.
        if (bucket.index >= kBuckets || (i > 0 && bucket.index <= buckets[i - 1].index))
            return std::nullopt;
        if (bucket.count == 0 ||
            __builtin_add_overflow(histogram.m_count, bucket.count, &histogram.m_count))
            return std::nullopt;
        histogram.m_counts[bucket.index] = bucket.count;
    }
    if (minNs > maxNs || bucketOf(minNs) != buckets.front().index ||
        bucketOf(maxNs) != buckets.back().index)
        return std::nullopt;
    // The least and the most the values can add up to, each in its bucket
    // and between the minimum and the maximum.
    uint64_t least = 0;
    uint64_t most = 0;
    for (const Bucket& bucket : buckets) {
        // Two values in bucket 317 with minimum 1000 and maximum 1003 must add up to between 2000
        // and 2006.
        const uint64_t low = std::max(bucketStartNs(bucket.index), minNs);
        const uint64_t high = bucket.index + 1 < kBuckets
                                  ? std::min(bucketStartNs(bucket.index + 1) - 1, maxNs)
                                  : maxNs;
        least = saturatingAdd(least, saturatingProduct(bucket.count, low));
        // Both bounds stop at UINT64_MAX, so a sum that merging pinned there can still be
        // accepted.
        most = saturatingAdd(most, saturatingProduct(bucket.count, high));
    }
    if (sumNs < least || sumNs > most) return std::nullopt;
    histogram.m_sumNs = sumNs;
    histogram.m_minNs = minNs;
    histogram.m_maxNs = maxNs;
    return histogram;
}

void LatencyHistogram::clear()
{
    *this = LatencyHistogram();
}

double LatencyHistogram::meanNs() const
{
    return m_count ? static_cast<double>(m_sumNs) / static_cast<double>(m_count) : 0.0;
}

double LatencyHistogram::percentileNs(double fraction) const
{
    if (m_count == 0) return 0.0;
    if (fraction >= 1.0) return static_cast<double>(m_maxNs);
    // The rank of the value asked for, 1-based: the smallest r with r/n >= fraction.
    const auto rank = std::max<uint64_t>(
        1, static_cast<uint64_t>(std::ceil(fraction * static_cast<double>(m_count))));
    uint64_t seen = 0;
    for (uint32_t bucket = 0; bucket < kBuckets; ++bucket) {
        seen = saturatingAdd(seen, m_counts[bucket]);
        // The rank is at least 1, so leading empty buckets are passed over even for a fraction of
        // 0. For 0.5 of five values it is 3.
        if (seen < rank) continue;
        if (bucket < kSteps) return static_cast<double>(bucket);
        // The middle of the bucket, never past what was seen.
        const double low = static_cast<double>(bucketStartNs(bucket));
        const double high = bucket + 1 < kBuckets ? static_cast<double>(bucketStartNs(bucket + 1))
                                                  : static_cast<double>(m_maxNs);
        // A lone value of 1000 has its bucket's middle at 1004, and the clamp brings it back to
        // 1000.
        return std::clamp((low + high) / 2.0, static_cast<double>(minNs()),
                          static_cast<double>(m_maxNs));
    }
    // Past 2^53 the count can round up as a double, which may put the rank above the total seen.
    return static_cast<double>(m_maxNs);
}

}  // namespace velmora
