// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What a capacity check's read-back found, sector by sector, added up: the
// sectors of each class, the first that was not right and the last that
// was, and for the sectors found overwritten how far their data was from
// where it belonged.

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace velmora {

// How the read-back found a sector (the rules: sector_checker.h).
enum class SectorClass : uint8_t { Ok, Changed, Corrupted, Overwritten, Stale, Unreadable };
inline constexpr size_t kSectorClasses = 6;

// "ok", "changed", "corrupted", "overwritten", "stale", "unreadable".
const char* sectorClassName(SectorClass sectorClass);

// Sectors of each class.
struct SectorCounts {
    std::array<uint64_t, kSectorClasses> sectors{};

    uint64_t& operator[](SectorClass c) { return sectors[static_cast<size_t>(c)]; }
    uint64_t operator[](SectorClass c) const { return sectors[static_cast<size_t>(c)]; }
    uint64_t total() const;
    uint64_t bad() const { return total() - (*this)[SectorClass::Ok]; }
    void add(const SectorCounts& other);
};

class SectorTally {
public:
    // `sectors` sectors of one class, the first at offsetBytes.
    void add(SectorClass sectorClass, uint64_t offsetBytes, uint64_t sectors = 1);
    // A sector at offsetBytes held this run's sector of foundOffsetBytes.
    void addOverwritten(uint64_t offsetBytes, uint64_t foundOffsetBytes);
    void merge(const SectorTally& other);

    const SectorCounts& counts() const { return m_counts; }
    std::optional<uint64_t> firstBadBytes() const { return m_firstBadBytes; }
    std::optional<uint64_t> lastOkBytes() const { return m_lastOkBytes; }
    // Where a drive's writes alias: the shortest distance between an
    // overwritten sector's place and where its data belonged that at least
    // 1 % of the overwritten sectors show (distances within a MiB count
    // together, so that a few strays do not decide); none without
    // overwritten sectors.
    std::optional<uint64_t> aliasPeriodBytes() const;

private:
    struct Alias {
        uint64_t sectors = 0;
        uint64_t shortestBytes = UINT64_MAX;
    };

    SectorCounts m_counts;
    std::optional<uint64_t> m_firstBadBytes;
    std::optional<uint64_t> m_lastOkBytes;
    std::map<uint64_t, Alias> m_aliases;  // by the distance in whole MiB
};

}  // namespace velmora
