// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The written space in cells of whole MiB, each with the sectors of each
// class the read-back found in it: what a map of the drive colours.

#include <cstdint>
#include <vector>

#include "engine/verify/sector_tally.h"

namespace velmora {

inline constexpr size_t kMostMapCells = 1024;

class SpaceMap {
public:
    SpaceMap() = default;
    // Cells of the fewest whole MiB that cover totalBytes in at most kMostMapCells.
    explicit SpaceMap(uint64_t totalBytes);

    // Counts found at offsetBytes, all within one cell.
    void add(uint64_t offsetBytes, const SectorCounts& counts);

    uint64_t cellBytes() const { return m_cellBytes; }
    const std::vector<SectorCounts>& cells() const { return m_cells; }

private:
    uint64_t m_cellBytes = 0;
    std::vector<SectorCounts> m_cells;
};

}  // namespace velmora
