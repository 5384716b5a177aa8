// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/depth/depth_offsets.h"

namespace velmora {

// Divides the work file among threads and turns each request into a byte offset: planSlice fixes a
// thread's block range and rewinds its cursor, after which DepthOffsets either draws from its own
// generator or advances that shared cursor.
void planSlice(const DepthSpec& spec, uint64_t fileBytes, uint32_t thread, SequentialSlice* slice)
{
    const uint64_t fileBlocks = spec.blockBytes ? fileBytes / spec.blockBytes : 0;
    const uint64_t perThread = spec.threads ? fileBlocks / spec.threads : 0;
    slice->firstBlock = perThread * thread;
    slice->blockCount = perThread;
    slice->next.store(0, std::memory_order_relaxed);
}

DepthOffsets::DepthOffsets(const DepthSpec& spec, uint64_t fileBytes, uint64_t seed,
                           uint32_t worker, SequentialSlice* slice)
    : m_blockBytes(spec.blockBytes),
      m_fileBlocks(fileBytes / spec.blockBytes),
      m_random(spec.pattern == DepthPattern::Random),
      m_random64(streamSeed(seed, worker)),
      m_slice(slice)
{
}

uint64_t DepthOffsets::nextOffsetBytes()
{
    if (m_random) return m_random64.below(m_fileBlocks) * m_blockBytes;
    // Workers sharing the slice each claim a distinct step here, and the remainder wraps it: with
    // firstBlock 100 and blockCount 50, step 53 gives block 103.
    const uint64_t step = m_slice->next.fetch_add(1, std::memory_order_relaxed);
    return (m_slice->firstBlock + step % m_slice->blockCount) * m_blockBytes;
}

bool DepthOffsets::nextIsRead(uint32_t readPercent)
{
    return m_random64.below(100) < readPercent;
}

}  // namespace velmora
