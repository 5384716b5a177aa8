// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/verify/sector_tally.h"

#include <algorithm>

#include "engine/platform/byte_units.h"
#include "engine/verify/sector_pattern.h"

namespace velmora {

namespace {

}  // namespace

// Adds up what the read-back found and estimates from it the distance at which a drive's writes
// alias. Every count goes through add, which also keeps the lowest bad offset and the highest
// right one; addOverwritten calls it and then files the distance in a bucket. Merging takes sums,
// minima and maxima, so tallies may be joined in any order.
const char* sectorClassName(SectorClass sectorClass)
{
    switch (sectorClass) {
    case SectorClass::Ok: return "ok";
    case SectorClass::Changed: return "changed";
    case SectorClass::Corrupted: return "corrupted";
    case SectorClass::Overwritten: return "overwritten";
    case SectorClass::Stale: return "stale";
    case SectorClass::Unreadable: return "unreadable";
    }
    return "corrupted";
}

uint64_t SectorCounts::total() const
{
    uint64_t sum = 0;
    for (uint64_t count : sectors) sum += count;
    return sum;
}

void SectorCounts::add(const SectorCounts& other)
{
    for (size_t c = 0; c < kSectorClasses; ++c) sectors[c] += other.sectors[c];
}

void SectorTally::add(SectorClass sectorClass, uint64_t offsetBytes, uint64_t sectors)
{
    // With no sectors, the subtraction below would wrap and a bad class would still record an
    // offset.
    if (sectors == 0) return;
    m_counts[sectorClass] += sectors;
    if (sectorClass == SectorClass::Ok) {
        // The start of the run's last sector, not its end: 8 sectors from 4096 give 4096 + 7 * 512
        // = 7680.
        const uint64_t last = offsetBytes + (sectors - 1) * kSectorBytes;
        m_lastOkBytes = std::max(m_lastOkBytes.value_or(0), last);
    } else {
        m_firstBadBytes = std::min(m_firstBadBytes.value_or(UINT64_MAX), offsetBytes);
    }
}

void SectorTally::addOverwritten(uint64_t offsetBytes, uint64_t foundOffsetBytes)
{
    add(SectorClass::Overwritten, offsetBytes);
    const uint64_t distance = foundOffsetBytes > offsetBytes ? foundOffsetBytes - offsetBytes
                                                             : offsetBytes - foundOffsetBytes;
    // A new bucket starts with UINT64_MAX as its shortest distance, so the first one filed
    // replaces it.
    Alias& alias = m_aliases[distance / kMiB];
    ++alias.sectors;
    alias.shortestBytes = std::min(alias.shortestBytes, distance);
}

void SectorTally::merge(const SectorTally& other)
{
    m_counts.add(other.m_counts);
    if (other.m_firstBadBytes)
        m_firstBadBytes = std::min(m_firstBadBytes.value_or(UINT64_MAX), *other.m_firstBadBytes);
    if (other.m_lastOkBytes)
        m_lastOkBytes = std::max(m_lastOkBytes.value_or(0), *other.m_lastOkBytes);
    for (const auto& [bucket, alias] : other.m_aliases) {
        Alias& mine = m_aliases[bucket];
        mine.sectors += alias.sectors;
        mine.shortestBytes = std::min(mine.shortestBytes, alias.shortestBytes);
    }
}

std::optional<uint64_t> SectorTally::aliasPeriodBytes() const
{
    const uint64_t overwritten = m_counts[SectorClass::Overwritten];
    // The map runs from the shortest distances up, so the first bucket with its 1 % wins. Of 1000
    // overwritten sectors, a bucket of 9 is passed over (900 < 1000) and one of 10 is taken.
    for (const auto& [bucket, alias] : m_aliases)
        if (alias.sectors * 100 >= overwritten) return alias.shortestBytes;
    return std::nullopt;
}

}  // namespace velmora
