// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Completion latencies in a fixed-size log-linear histogram: values below 64
// ns exactly, above in 64 linear steps per power of two, so a percentile read
// from it (the middle of its bucket) is within 1% of the true value. About 16
// KB, no allocation; each thread fills its own and the run merges them. Its
// counts are 64-bit and stop at their largest rather than wrap, so histograms
// of many runs pool without losing transfers.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmora {

class LatencyHistogram {
public:
    static constexpr int kSubBits = 6;       // 64 steps per octave
    static constexpr int kTopExponent = 36;  // up to 2^37 ns ≈ 137 s
    static constexpr uint32_t kSteps = 1u << kSubBits;
    static constexpr uint32_t kBuckets = kSteps * (kTopExponent - kSubBits + 2);

    // A bucket that holds values: its index and how many.
    struct Bucket {
        uint32_t index = 0;
        uint64_t count = 0;
        bool operator==(const Bucket&) const = default;
    };

    void add(uint64_t valueNs);
    void merge(const LatencyHistogram& other);
    void clear();

    uint64_t count() const { return m_count; }
    uint64_t sumNs() const { return m_sumNs; }
    uint64_t maxNs() const { return m_maxNs; }
    uint64_t minNs() const { return m_count ? m_minNs : 0; }
    double meanNs() const;
    // The value at or below which `fraction` (0..1] of the values lie; the
    // maximum for 1; 0 when empty.
    double percentileNs(double fraction) const;

    // The buckets that hold values, by index. With the sum, the minimum and
    // the maximum they are the whole histogram: kept elsewhere, it can be
    // rebuilt and merged with others exactly.
    std::vector<Bucket> buckets() const;
    // The histogram those give back; nullopt when they cannot be one: indices
    // not rising or past the last bucket, an empty or overfull bucket, a
    // minimum or maximum outside the first or last bucket, counts past 64
    // bits together, or a sum no values in the buckets could have.
    static std::optional<LatencyHistogram> fromBuckets(std::span<const Bucket> buckets,
                                                       uint64_t sumNs, uint64_t minNs,
                                                       uint64_t maxNs);

    // The bucket of a value and the smallest value of a bucket.
    static uint32_t bucketOf(uint64_t valueNs);
    static uint64_t bucketStartNs(uint32_t bucket);

    bool operator==(const LatencyHistogram&) const = default;

private:
    std::array<uint64_t, kBuckets> m_counts{};
    uint64_t m_count = 0;
    uint64_t m_sumNs = 0;
    uint64_t m_minNs = UINT64_MAX;
    uint64_t m_maxNs = 0;
};

}  // namespace velmora
