// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Where the depth tests' transfers go: random offsets aligned, inside the
// file and spread over all of it; sequential slices disjoint.

#include "engine/depth/depth_offsets.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace velmora {
namespace {

DepthSpec specOf(uint32_t blockBytes, DepthPattern pattern, uint32_t threads)
{
    DepthSpec spec;
    spec.blockBytes = blockBytes;
    spec.pattern = pattern;
    spec.queueDepth = 32;
    spec.threads = threads;
    return spec;
}

// Files that are and are not a whole number of blocks, down to one block.
TEST(DepthOffsets, RandomOffsetsAreAlignedInsideAndSpreadOverTheWholeFile)
{
    const struct {
        uint32_t blockBytes;
        uint64_t fileBytes;
    } cases[] = {
        {4096, 1ull << 30}, {4096, (1ull << 20) + 1000},  // a tail shorter than a block is never touched
        {4096, 4096},       {128 * 1024, 100ull << 20},  {1 << 20, 7ull << 20},
    };
    for (const auto& c : cases) {
        const DepthSpec spec = specOf(c.blockBytes, DepthPattern::Random, 1);
        DepthOffsets offsets(spec, c.fileBytes, 1234, 0, nullptr);
        const uint64_t blocks = c.fileBytes / c.blockBytes;
        std::vector<uint64_t> tenths(10);
        const int draws = 100000;
        for (int i = 0; i < draws; ++i) {
            const uint64_t offset = offsets.nextOffsetBytes();
            ASSERT_EQ(offset % c.blockBytes, 0u) << offset;
            ASSERT_LE(offset + c.blockBytes, c.fileBytes) << offset;
            ++tenths[offset / c.blockBytes * 10 / blocks];
        }
        if (blocks < 10) continue;
        for (size_t t = 0; t < tenths.size(); ++t)
            EXPECT_NEAR(static_cast<double>(tenths[t]) / draws, 0.1, 0.01)
                << "tenth " << t << " of " << c.fileBytes << " bytes";
    }
}

// The same seed and worker give the same offsets; another seed or worker others.
TEST(DepthOffsets, SeedNamesTheOffsets)
{
    const DepthSpec spec = specOf(4096, DepthPattern::Random, 1);
    auto first = [&](uint64_t seed, uint32_t worker) {
        DepthOffsets offsets(spec, 1ull << 30, seed, worker, nullptr);
        std::vector<uint64_t> values;
        for (int i = 0; i < 16; ++i) values.push_back(offsets.nextOffsetBytes());
        return values;
    };
    EXPECT_EQ(first(99, 0), first(99, 0));
    EXPECT_NE(first(99, 0), first(100, 0));
    EXPECT_NE(first(99, 0), first(99, 1));
}

// T threads get disjoint slices; each walks its own block by block and
// starts again at its start; the workers of one thread share its cursor.
TEST(DepthOffsets, SequentialSlicesAreDisjointAndWrapAround)
{
    const uint32_t threads = 4;
    const uint64_t fileBytes = (10ull << 20) + 5000;
    const DepthSpec spec = specOf(1 << 20, DepthPattern::Sequential, threads);
    SequentialSlice slices[threads];
    std::set<uint64_t> seen;
    for (uint32_t t = 0; t < threads; ++t) {
        planSlice(spec, fileBytes, t, &slices[t]);
        ASSERT_EQ(slices[t].blockCount, 2u);  // 10 blocks over 4 threads: 2 each
        DepthOffsets a(spec, fileBytes, 1, t * 2, &slices[t]);
        DepthOffsets b(spec, fileBytes, 1, t * 2 + 1, &slices[t]);
        const uint64_t o1 = a.nextOffsetBytes();
        const uint64_t o2 = b.nextOffsetBytes();
        const uint64_t o3 = a.nextOffsetBytes();
        EXPECT_EQ(o2, o1 + (1 << 20));
        EXPECT_EQ(o3, o1);  // wrapped to the slice's start
        EXPECT_TRUE(seen.insert(o1).second && seen.insert(o2).second) << "thread " << t;
        EXPECT_LE(o2 + (1 << 20), fileBytes);
    }
}

// Mix reads about the asked share of its transfers.
TEST(DepthOffsets, MixReadsItsShare)
{
    const DepthSpec spec = specOf(4096, DepthPattern::Random, 1);
    for (const uint32_t percent : {0u, 30u, 70u, 100u}) {
        DepthOffsets offsets(spec, 1ull << 30, 5, 0, nullptr);
        int reads = 0;
        for (int i = 0; i < 20000; ++i) reads += offsets.nextIsRead(percent) ? 1 : 0;
        EXPECT_NEAR(reads / 20000.0, percent / 100.0, 0.015) << percent;
    }
}

}  // namespace
}  // namespace velmora
