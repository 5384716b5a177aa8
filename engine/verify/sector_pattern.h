// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What a capacity check writes: every 512-byte sector describes itself, so
// that the read-back can tell for each sector it finds where it was meant to
// be and which run wrote it.
//
// A sector is 64 words of 64 bits, in the machine's byte order:
//   word 0       X, the sector's byte offset in the whole write: file k of a
//                check starts at k × the check's file size;
//   word 1       S, the run's seed, fresh for every run;
//   words 2..63  key(S, X) XOR table(S)[i - 2], where key(S, X) is
//                splitmix64's finaliser of S XOR (X × an odd constant), a
//                bijection of X for one S, and table(S) the first 62 words of
//                the seeded generator started at S.
// Two sectors of one run at different offsets therefore differ in every one
// of words 2..63; sectors of two runs differ there too (but for a chance of
// 2^-64 a word). A sector is whole when its words 2..63 follow from its own
// words 0 and 1: the classes of the read-back (sector_checker.h) are decided
// from that.

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora {

inline constexpr size_t kSectorBytes = 512;
inline constexpr size_t kSectorWords = kSectorBytes / 8;

class SectorPattern {
public:
    explicit SectorPattern(uint64_t seed);

    uint64_t seed() const { return m_seed; }
    // Writes the sectors from offsetBytes on into data (countBytes a multiple
    // of 512, offsetBytes too).
    void fill(unsigned char* data, size_t countBytes, uint64_t offsetBytes) const;
    // Whether every sector of the span is the one that belongs at its place.
    bool intact(const unsigned char* data, size_t countBytes, uint64_t offsetBytes) const;
    // How many of the sector's 64 words differ from the sector that belongs
    // at offsetBytes.
    unsigned wrongWords(const unsigned char* sector, uint64_t offsetBytes) const;
    // Whether the sector's words 2..63 follow from its own words 0 and 1,
    // word 1 being this pattern's seed.
    bool whole(const unsigned char* sector) const;

    static uint64_t word(const unsigned char* sector, size_t index);

private:
    uint64_t key(uint64_t offsetBytes) const;

    uint64_t m_seed;
    std::array<uint64_t, kSectorWords - 2> m_table{};
};

}  // namespace velmora
