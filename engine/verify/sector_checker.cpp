// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/verify/sector_checker.h"

namespace velmora {

namespace {

// Sorts the sectors of a span read back from a drive into classes and counts them in the caller's
// tally. One cheap test covers the whole span first, and only a span that fails it is classed
// sector by sector. The checker holds the run's pattern by reference, so that pattern must outlive
// it.
constexpr unsigned kMostChangedWords = 2;

}  // namespace

void SectorChecker::check(const unsigned char* data, size_t countBytes, uint64_t offsetBytes,
                          SectorTally& tally)
{
    if (m_pattern.intact(data, countBytes, offsetBytes)) {
        tally.add(SectorClass::Ok, offsetBytes, countBytes / kSectorBytes);
        return;
    }
    for (size_t at = 0; at < countBytes; at += kSectorBytes) {
        const uint64_t offset = offsetBytes + at;
        uint64_t found = 0;
        const SectorClass sectorClass = classify(data + at, offset, &found);
        if (sectorClass == SectorClass::Overwritten) {
            tally.addOverwritten(offset, found);
        } else {
            tally.add(sectorClass, offset);
        }
    }
}

SectorClass SectorChecker::classify(const unsigned char* sector, uint64_t offsetBytes,
                                    uint64_t* foundOffsetBytes)
{
    const unsigned wrong = m_pattern.wrongWords(sector, offsetBytes);
    if (wrong == 0) return SectorClass::Ok;
    if (wrong <= kMostChangedWords) return SectorClass::Changed;
    const uint64_t seed = SectorPattern::word(sector, 1);
    if (seed == m_pattern.seed()) {
        // At least three words are wrong here though word 1 is right, so a whole sector must carry
        // another offset in word 0: with this one, all 64 words would match.
        if (!m_pattern.whole(sector)) return SectorClass::Corrupted;
        *foundOffsetBytes = SectorPattern::word(sector, 0);
        return SectorClass::Overwritten;
    }
    // A new pattern draws its whole table from the generator, so the last one is kept:
    // neighbouring sectors with the same foreign seed build it once.
    if (!m_earlier || m_earlier->seed() != seed) m_earlier.emplace(seed);
    return m_earlier->whole(sector) ? SectorClass::Stale : SectorClass::Corrupted;
}

}  // namespace velmora
