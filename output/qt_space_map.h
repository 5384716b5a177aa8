// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The capacity check's map of the written space, drawn with QPainter for the
// window, its picture and printing alike: a grid of cells in the order the
// space was written, left to right and down, each coloured by the worst
// class the read-back found in it (or as written and not read yet, or not
// written), and under it a legend that names each colour and counts its
// sectors. The colours differ in lightness as well as in hue, for light and
// dark backgrounds each.

#include <array>
#include <cstdint>
#include <optional>

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include "engine/verify/space_map.h"

class QPainter;

namespace velmora {

// The legend's entries after the classes': written and not read yet, not written.
inline constexpr size_t kMapWrittenEntry = kSectorClasses;
inline constexpr size_t kMapUnwrittenEntry = kSectorClasses + 1;
inline constexpr size_t kMapEntries = kSectorClasses + 2;

// All the map shows.
struct SpaceMapPicture {
    uint64_t totalBytes = 0;    // what the write set out to write
    uint64_t writtenBytes = 0;  // written so far
    SpaceMap map;               // what the read-back has classed so far
    // The legend's words, the classes' in their order and then the two
    // entries above, as the window translates them.
    std::array<QString, kMapEntries> labels;
};

struct SpaceMapColours {
    QColor background;
    QColor text;
    QColor outline;                        // a cell not written
    std::array<QColor, kMapEntries> fill;  // the legend's entries'
};

SpaceMapColours spaceMapColours(bool dark);

// The class a cell shows: the worst it holds (unreadable, corrupted,
// overwritten, stale, changed, then ok); none for a cell not read.
std::optional<SectorClass> shownClass(const SectorCounts& counts);

// Where the cells lie in the map's area: as large as fit, in whole pixels.
struct SpaceMapLayout {
    QRectF grid;  // the cells' area
    qreal cellPx = 0;
    size_t columns = 1;
    size_t cells = 0;
    QRectF cell(size_t index) const;
};

// The cells of the map: the read-back's, or before it those of the write's
// whole amount.
size_t mapCells(const SpaceMapPicture& picture);
// The rows the legend needs in `width`, its words in `font` at 11 px.
size_t spaceMapLegendRows(const QFont& font, qreal width, const SpaceMapPicture& picture);
// Above a legend of `legendRows` rows (two where its words are English).
SpaceMapLayout layoutSpaceMap(const QRectF& area, size_t cells, size_t legendRows = 2);

// Into `area`, in the painter's logical units (text of 11 px).
void paintSpaceMap(QPainter& painter, const QRectF& area, const SpaceMapPicture& picture,
                   const SpaceMapColours& colours);

}  // namespace velmora
