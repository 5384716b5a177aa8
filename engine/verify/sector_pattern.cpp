// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/verify/sector_pattern.h"

#include <cstring>

#include "engine/depth/seeded_random.h"

namespace velmora {

namespace {

// Makes the sectors of a run and tests sectors read back against them. The constructor draws the
// table once from the seed; after that a sector costs one key and an XOR for each word from 2 on.
// Writing and testing must derive the words in the same way, or good data reads as bad. Two of the
// tests take the offset from the caller, while whole takes it from the sector itself.
constexpr uint64_t kOffsetMultiplier = 0x9E3779B97F4A7C15ull;  // odd: a bijection

uint64_t finalise(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void putWord(unsigned char* sector, size_t index, uint64_t value)
{
    // Copied bytewise because the buffer need not be aligned for 64-bit access.
    std::memcpy(sector + index * 8, &value, 8);
}

}  // namespace

SectorPattern::SectorPattern(uint64_t seed) : m_seed(seed)
{
    SeededRandom random(seed);
    // The order of the draws is part of the format: draw n goes into word n + 2 of every sector.
    for (uint64_t& word : m_table) word = random.next();
}

uint64_t SectorPattern::word(const unsigned char* sector, size_t index)
{
    uint64_t value = 0;
    std::memcpy(&value, sector + index * 8, 8);
    return value;
}

uint64_t SectorPattern::key(uint64_t offsetBytes) const
{
    return finalise(m_seed ^ (offsetBytes * kOffsetMultiplier));
}

void SectorPattern::fill(unsigned char* data, size_t countBytes, uint64_t offsetBytes) const
{
    for (size_t at = 0; at < countBytes; at += kSectorBytes) {
        unsigned char* sector = data + at;
        const uint64_t offset = offsetBytes + at;
        const uint64_t k = key(offset);
        putWord(sector, 0, offset);
        putWord(sector, 1, m_seed);
        for (size_t i = 2; i < kSectorWords; ++i) putWord(sector, i, k ^ m_table[i - 2]);
    }
}

// The read-back's hot path: one pass of XORs and ORs over the words, which
// the compiler turns into vector instructions; a sector that is not right
// leaves a bit set.
bool SectorPattern::intact(const unsigned char* data, size_t countBytes, uint64_t offsetBytes) const
{
    // A bit once set stays set, so one difference anywhere fails the span; an empty span passes.
    uint64_t wrong = 0;
    for (size_t at = 0; at < countBytes; at += kSectorBytes) {
        const unsigned char* sector = data + at;
        const uint64_t offset = offsetBytes + at;
        const uint64_t k = key(offset);
        uint64_t words[kSectorWords];
        std::memcpy(words, sector, kSectorBytes);
        wrong |= (words[0] ^ offset) | (words[1] ^ m_seed);
        for (size_t i = 2; i < kSectorWords; ++i) wrong |= words[i] ^ k ^ m_table[i - 2];
    }
    return wrong == 0;
}

unsigned SectorPattern::wrongWords(const unsigned char* sector, uint64_t offsetBytes) const
{
    const uint64_t k = key(offsetBytes);
    // Each comparison adds 0 or 1. The key comes from the expected offset, so this run's sector of
    // another place scores 63: word 0 and all of words 2..63.
    unsigned wrong = (word(sector, 0) != offsetBytes) + (word(sector, 1) != m_seed);
    for (size_t i = 2; i < kSectorWords; ++i) wrong += word(sector, i) != (k ^ m_table[i - 2]);
    return wrong;
}

bool SectorPattern::whole(const unsigned char* sector) const
{
    // Keyed by the sector's own word 0, so it passes wherever it was found. Word 1 is not looked
    // at: the caller has to match it to this pattern's seed beforehand.
    const uint64_t k = key(word(sector, 0));
    for (size_t i = 2; i < kSectorWords; ++i)
        if (word(sector, i) != (k ^ m_table[i - 2])) return false;
    return true;
}

}  // namespace velmora
