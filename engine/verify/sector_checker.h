// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// How the read-back classes each sector it finds at offset X, against the
// run's seed S (the format: sector_pattern.h). By the first rule that holds:
//   ok           all 64 words are those of the sector that belongs at X;
//   changed      one or two words differ from them: a flipped bit or a torn
//                word, the sector otherwise in its place (word 0 may be one
//                of the two: the other 62 still name X);
//   overwritten  the sector is whole, word 1 is S and word 0 another offset
//                Y: this run's sector of Y, put here by a drive that wraps
//                or aliases its space (Y - X tells where);
//   stale        the sector is whole under the seed in its word 1, which is
//                not S: an earlier run's sector the write never replaced;
//   corrupted    anything else: zeros, old files, a mix of sectors.
// A sector that could not be read is unreadable; the read-back counts those
// itself.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/verify/sector_pattern.h"
#include "engine/verify/sector_tally.h"

namespace velmora {

class SectorChecker {
public:
    explicit SectorChecker(const SectorPattern& pattern) : m_pattern(pattern) {}

    // Classes the sectors of a span read from offsetBytes on (countBytes a
    // multiple of 512) into tally.
    void check(const unsigned char* data, size_t countBytes, uint64_t offsetBytes,
               SectorTally& tally);
    // One sector's class; an overwritten one's own offset goes to *foundOffsetBytes.
    SectorClass classify(const unsigned char* sector, uint64_t offsetBytes,
                         uint64_t* foundOffsetBytes);

private:
    const SectorPattern& m_pattern;
    std::optional<SectorPattern> m_earlier;  // the seed of the last stale sector met
};

}  // namespace velmora
