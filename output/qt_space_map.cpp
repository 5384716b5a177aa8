// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_space_map.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QFontMetricsF>
#include <QPainter>

#include "output/qt_chart_frame.h"

namespace velmora {

namespace {

// Paints the capacity check's cells as a grid with a legend below it. paintSpaceMap adds up the
// sectors, lets legendPlaces wrap the legend's words into rows, and gives layoutSpaceMap what
// height is left for the cells. Each cell then takes its colour from the read-back's counts or,
// where it has none, from how far the write has come. The places measured for the legend are the
// ones it is drawn at, so the space set aside always matches.
constexpr qreal kLegendRowPx = 18;
constexpr qreal kLargestCellPx = 28;
constexpr qreal kSwatchPx = 10;

// From the worst down: what a cell that holds several shows.
constexpr SectorClass kWorstFirst[] = {SectorClass::Unreadable,  SectorClass::Corrupted,
                                       SectorClass::Overwritten, SectorClass::Stale,
                                       SectorClass::Changed,     SectorClass::Ok};

// The read-back's result goes before the write's progress. A cell with no counts yet, or beyond
// the map's cells, falls through to the progress test.
QColor cellColour(const SpaceMapPicture& picture, const SpaceMapColours& colours, size_t index,
                  uint64_t cellBytes)
{
    const std::vector<SectorCounts>& cells = picture.map.cells();
    if (index < cells.size())
        if (const std::optional<SectorClass> shown = shownClass(cells[index]))
            return colours.fill[static_cast<size_t>(*shown)];
    // A cell counts as written once its first byte is: with cells of 1 MiB and 2.5 MiB written,
    // cells 0, 1 and 2 take the colour.
    if (index * cellBytes < picture.writtenBytes) return colours.fill[kMapWrittenEntry];
    return colours.background;
}

// "ok 2,097,152" for a class, the word alone for the other entries.
QString legendText(const SpaceMapPicture& picture, size_t entry, const SectorCounts& total)
{
    // The last two entries have no counts, and `total.sectors` must not be indexed with them.
    if (entry >= kSectorClasses) return picture.labels[entry];
    QString count = QString::number(total.sectors[entry]);
    // Commas go in from the right, so an insertion does not shift the places still to come:
    // 2097152 becomes 2097,152 and then 2,097,152.
    for (int at = count.size() - 3; at > 0; at -= 3) count.insert(at, QLatin1Char(','));
    return picture.labels[entry] + QLatin1Char(' ') + count;
}

QFont legendFont(QFont font)
{
    font.setPixelSize(static_cast<int>(kChartTextPx));
    return font;
}

SectorCounts totalCounts(const SpaceMapPicture& picture)
{
    SectorCounts total;
    for (const SectorCounts& cell : picture.map.cells()) total.add(cell);
    return total;
}

// Where each entry of the legend goes, left to right in rows as wide as
// `width`, a row at y 0, the next at kLegendRowPx and so on.
std::vector<QRectF> legendPlaces(const QFontMetricsF& metrics, qreal width,
                                 const SpaceMapPicture& picture, const SectorCounts& total)
{
    std::vector<QRectF> places;
    qreal x = 0;
    qreal y = 0;
    for (size_t entry = 0; entry < kMapEntries; ++entry) {
        // The swatch, 4 px to the words, the words and 14 px to the next entry. The counts are
        // part of the words, so the legend can need another row as they grow.
        const qreal entryWidth =
            kSwatchPx + 4 + metrics.horizontalAdvance(legendText(picture, entry, total)) + 14;
        // An entry wider than the whole row still goes at its start; without the test on x it
        // would leave an empty row above it. At a width of 300, entries of 120 go two to a row, as
        // the third would end at 360.
        if (x > 0 && x + entryWidth > width) {
            x = 0;
            y += kLegendRowPx;
        }
        places.emplace_back(x, y, entryWidth, kLegendRowPx);
        x += entryWidth;
    }
    return places;
}

size_t rowsOf(const std::vector<QRectF>& places)
{
    // Entries are placed downwards, so the last one's row tells the count: a top of 18 is the
    // second row.
    return places.empty() ? 0 : static_cast<size_t>(places.back().top() / kLegendRowPx) + 1;
}

void drawLegend(QPainter& painter, const QRectF& area, const SpaceMapPicture& picture,
                const SpaceMapColours& colours, const std::vector<QRectF>& places,
                const SectorCounts& total)
{
    // The legend stands on the area's bottom edge, whatever height the grid above it uses.
    const QPointF origin(area.left(),
                         area.bottom() - static_cast<qreal>(rowsOf(places)) * kLegendRowPx);
    for (size_t entry = 0; entry < kMapEntries; ++entry) {
        const QRectF place = places[entry].translated(origin);
        const QRectF swatch(place.left(), place.top() + (kLegendRowPx - kSwatchPx) / 2, kSwatchPx,
                            kSwatchPx);
        // The swatch takes the background as the unwritten cells do, and its outline keeps it
        // visible.
        painter.fillRect(swatch,
                         entry == kMapUnwrittenEntry ? colours.background : colours.fill[entry]);
        painter.setPen(colours.outline);
        painter.drawRect(swatch);
        painter.setPen(colours.text);
        painter.drawText(place.adjusted(kSwatchPx + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         legendText(picture, entry, total));
    }
}

}  // namespace

SpaceMapColours spaceMapColours(bool dark)
{
    // Okabe and Ito's colours, told apart also by those who see red and green alike.
    SpaceMapColours colours;
    colours.background = dark ? QColor(40, 40, 40) : QColor(255, 255, 255);
    colours.text = dark ? QColor(235, 235, 235) : QColor(20, 20, 20);
    colours.outline = dark ? QColor(110, 110, 110) : QColor(170, 170, 170);
    colours.fill[static_cast<size_t>(SectorClass::Ok)] = QColor(0, 158, 115);
    colours.fill[static_cast<size_t>(SectorClass::Changed)] = QColor(240, 228, 66);
    colours.fill[static_cast<size_t>(SectorClass::Corrupted)] = QColor(213, 94, 0);
    colours.fill[static_cast<size_t>(SectorClass::Overwritten)] = QColor(204, 121, 167);
    colours.fill[static_cast<size_t>(SectorClass::Stale)] = QColor(230, 159, 0);
    // The one class whose colour changes with the theme: black would be lost on the dark
    // background and near-white on the light one.
    colours.fill[static_cast<size_t>(SectorClass::Unreadable)] =
        dark ? QColor(240, 240, 240) : QColor(0, 0, 0);
    colours.fill[kMapWrittenEntry] = dark ? QColor(60, 110, 150) : QColor(160, 205, 235);
    colours.fill[kMapUnwrittenEntry] = colours.background;
    return colours;
}

std::optional<SectorClass> shownClass(const SectorCounts& counts)
{
    // The order alone decides, not the amounts: one unreadable sector among thousands that are ok
    // colours the whole cell.
    for (const SectorClass c : kWorstFirst)
        if (counts[c] > 0) return c;
    return std::nullopt;
}

QRectF SpaceMapLayout::cell(size_t index) const
{
    // Cells run row by row: with 10 columns, cell 23 is in row 2, column 3, both counted from 0.
    const size_t row = index / columns;
    const size_t column = index % columns;
    return {grid.left() + static_cast<qreal>(column) * cellPx,
            grid.top() + static_cast<qreal>(row) * cellPx, cellPx, cellPx};
}

// Uses the same font size, totals and wrapping as paintSpaceMap, so the two agree when given the
// painter's font and the area's width.
size_t spaceMapLegendRows(const QFont& font, qreal width, const SpaceMapPicture& picture)
{
    return rowsOf(legendPlaces(QFontMetricsF(legendFont(font)), width, picture,
                               totalCounts(picture)));
}

size_t mapCells(const SpaceMapPicture& picture)
{
    if (!picture.map.cells().empty()) return picture.map.cells().size();
    // Before the read-back a temporary map of the whole amount tells how many cells there will be.
    // With no amount either, there are none.
    return picture.totalBytes ? SpaceMap(picture.totalBytes).cells().size() : 0;
}

SpaceMapLayout layoutSpaceMap(const QRectF& area, size_t cells, size_t legendRows)
{
    SpaceMapLayout layout;
    layout.cells = cells;
    const QRectF grid = area.adjusted(0, 0, 0, -static_cast<qreal>(legendRows) * kLegendRowPx - 4);
    // With nothing to place or no room, `cellPx` stays 0 and the cells have no size.
    if (cells == 0 || grid.width() < 1 || grid.height() < 1) return layout;
    // The side the cells would have if they tiled the area exactly. It is a first guess, since
    // whole columns and rows waste some of the space.
    qreal px = std::floor(std::sqrt(grid.width() * grid.height() / static_cast<qreal>(cells)));
    px = std::clamp<qreal>(px, 2, kLargestCellPx);
    auto columnsAt = [&](qreal size) {
        return std::max<size_t>(1, static_cast<size_t>(grid.width() / size));
    };
    // Shrinks the cells until their rows fit. For 30 cells in 100 by 100 px the guess is 18: five
    // columns, six rows, 108 px high. At 17 it is still 102; at 16 six columns need only five
    // rows, 80 px.
    while (px > 2 &&
           static_cast<qreal>((cells + columnsAt(px) - 1) / columnsAt(px)) * px > grid.height())
        --px;
    layout.cellPx = px;
    // With fewer cells than columns the grid ends at the last cell instead of spanning the area.
    layout.columns = std::min(columnsAt(px), cells);
    const size_t rows = (cells + layout.columns - 1) / layout.columns;
    layout.grid = QRectF(grid.left(), grid.top(), static_cast<qreal>(layout.columns) * px,
                         static_cast<qreal>(rows) * px);
    return layout;
}

void paintSpaceMap(QPainter& painter, const QRectF& area, const SpaceMapPicture& picture,
                   const SpaceMapColours& colours)
{
    painter.save();
    painter.fillRect(area, colours.background);
    const QFont font = legendFont(painter.font());
    painter.setFont(font);
    const SectorCounts total = totalCounts(picture);
    // The legend takes the rows its words need, in any language; the cells the rest.
    const std::vector<QRectF> legend =
        legendPlaces(QFontMetricsF(font), area.width(), picture, total);
    const size_t cells = mapCells(picture);
    const SpaceMapLayout layout = layoutSpaceMap(area, cells, rowsOf(legend));
    // Must come from the same map as the count in mapCells, or the written cells would not line up
    // with the write's progress. The 1 stands in where there are no cells to colour.
    const uint64_t cellBytes =
        picture.map.cells().empty()
            ? (picture.totalBytes ? SpaceMap(picture.totalBytes).cellBytes() : 1)
            : picture.map.cellBytes();
    // A gap between cells where they are large enough to keep one.
    const qreal gap = layout.cellPx >= 6 ? 1 : 0;
    for (size_t i = 0; i < layout.cells; ++i) {
        const QRectF cell = layout.cell(i).adjusted(0, 0, -gap, -gap);
        const QColor colour = cellColour(picture, colours, i, cellBytes);
        painter.fillRect(cell, colour);
        // An unwritten cell has the background's colour and would vanish without an outline. Its
        // rectangle is a pixel smaller because drawRect's line lies a pixel beyond the right and
        // bottom edges.
        if (colour == colours.background && gap > 0) {
            painter.setPen(colours.outline);
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
    }
    drawLegend(painter, area, picture, colours, legend, total);
    painter.restore();
}

}  // namespace velmora
