// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Where a depth test's transfers go. Random: block-aligned offsets uniform
// over the whole file from a seeded generator, one stream per worker.
// Sequential: thread t of T works through its own slice of the file, block
// after block, starting again at the slice's start at its end; the workers of
// one thread (the fallback's Q threads) share the slice's cursor.

#include <atomic>
#include <cstdint>

#include "engine/depth/seeded_random.h"
#include "engine/run/test_table.h"

namespace velmora {

// The blocks of one thread's sequential slice.
struct SequentialSlice {
    uint64_t firstBlock = 0;
    uint64_t blockCount = 0;
    std::atomic<uint64_t> next{0};
};

// Thread `thread`'s slice of a file of fileBytes: the whole blocks divided
// evenly among the threads, the remainder left out. blockCount is 0 when the
// file has fewer blocks than threads.
void planSlice(const DepthSpec& spec, uint64_t fileBytes, uint32_t thread, SequentialSlice* slice);

class DepthOffsets {
public:
    // worker: a stream number unique in the test. slice: the thread's slice
    // (sequential tests).
    DepthOffsets(const DepthSpec& spec, uint64_t fileBytes, uint64_t seed, uint32_t worker,
                 SequentialSlice* slice);

    uint64_t nextOffsetBytes();
    // Mix: whether the next transfer reads, readPercent of them on average.
    bool nextIsRead(uint32_t readPercent);

private:
    const uint64_t m_blockBytes;
    const uint64_t m_fileBlocks;
    const bool m_random;
    SeededRandom m_random64;
    SequentialSlice* m_slice;
};

}  // namespace velmora
