// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/verify/space_map.h"

#include "engine/platform/byte_units.h"

namespace velmora {

// Spreads the counts of the read-back over a bounded number of equal cells, dropping those that
// lie past the last one.
SpaceMap::SpaceMap(uint64_t totalBytes)
{
    const uint64_t totalMiB = (totalBytes + kMiB - 1) / kMiB;
    // Rounded up, so 1025 MiB give cells of 2 MiB, 513 of them; an empty space keeps 1 as the
    // divisor below.
    const uint64_t cellMiB = totalMiB == 0 ? 1 : (totalMiB + kMostMapCells - 1) / kMostMapCells;
    m_cellBytes = cellMiB * kMiB;
    m_cells.resize((totalMiB + cellMiB - 1) / cellMiB);
}

void SpaceMap::add(uint64_t offsetBytes, const SectorCounts& counts)
{
    if (m_cellBytes == 0) return;
    const uint64_t cell = offsetBytes / m_cellBytes;
    if (cell < m_cells.size()) m_cells[cell].add(counts);
}

}  // namespace velmora
