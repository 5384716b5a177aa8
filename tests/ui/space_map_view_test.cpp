// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The capacity check's map as its widget draws it, rendered into a picture
// in the light and the dark colours and at 200 %: each cell in the colour of
// the worst class it holds, written cells not read yet and cells not written
// told apart, the legend's swatches in the same colours, and every colour
// apart from the background and from the others.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "engine/platform/byte_units.h"
#include "ui/space_map_view.h"

namespace velmora {
namespace {

// 16 MiB to write, 12 of it written, the first 8 read back: a cell of each
// class (two classes in one cell show the worse), then ok.
SpaceMapPicture picture()
{
    SpaceMapPicture p;
    p.totalBytes = 16 * kMiB;
    p.writtenBytes = 12 * kMiB;
    p.map = SpaceMap(16 * kMiB);
    SectorCounts counts;
    counts[SectorClass::Ok] = 2048;
    for (uint64_t mib = 0; mib < 8; ++mib) p.map.add(mib * kMiB, counts);
    const SectorClass bad[] = {SectorClass::Changed, SectorClass::Corrupted,
                               SectorClass::Overwritten, SectorClass::Stale,
                               SectorClass::Unreadable};
    for (size_t i = 0; i < 5; ++i) {
        SectorCounts one;
        one[bad[i]] = 1;
        p.map.add((i + 1) * kMiB, one);
    }
    SectorCounts changed;
    changed[SectorClass::Changed] = 3;
    p.map.add(5 * kMiB, changed);  // beside unreadable
    p.labels = {QStringLiteral("ok"),        QStringLiteral("changed"),
                QStringLiteral("corrupted"), QStringLiteral("overwritten"),
                QStringLiteral("stale"),     QStringLiteral("unreadable"),
                QStringLiteral("written"),   QStringLiteral("not written")};
    return p;
}

QColor pixelAt(const QImage& image, QPointF logical, qreal scale)
{
    return image.pixelColor((logical * scale).toPoint());
}

TEST(SpaceMapView, EachCellShowsItsWorstClassInTheLightAndDarkColoursAt100And200Percent)
{
    const QSize size(480, 200);
    for (const bool dark : {false, true}) {
        for (const qreal scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::to_string(scale));
            SpaceMapView view(nullptr);
            view.resize(size);
            view.setDark(dark);
            view.setPicture(picture());
            QImage image(size * scale, QImage::Format_RGB32);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::magenta);
            view.render(&image);

            const SpaceMapColours colours = spaceMapColours(dark);
            const SpaceMapLayout layout = layoutSpaceMap(QRectF(QPointF(0, 0), size), 16);
            ASSERT_GE(layout.cellPx, 6);
            auto cellColour = [&](size_t cell) {
                return pixelAt(image, layout.cell(cell).center(), scale);
            };
            auto fill = [&](SectorClass c) { return colours.fill[static_cast<size_t>(c)]; };
            EXPECT_EQ(cellColour(0), fill(SectorClass::Ok));
            EXPECT_EQ(cellColour(1), fill(SectorClass::Changed));
            EXPECT_EQ(cellColour(2), fill(SectorClass::Corrupted));
            EXPECT_EQ(cellColour(3), fill(SectorClass::Overwritten));
            EXPECT_EQ(cellColour(4), fill(SectorClass::Stale));
            EXPECT_EQ(cellColour(5), fill(SectorClass::Unreadable));
            EXPECT_EQ(cellColour(7), fill(SectorClass::Ok));
            EXPECT_EQ(cellColour(8), colours.fill[kMapWrittenEntry]);
            EXPECT_EQ(cellColour(11), colours.fill[kMapWrittenEntry]);
            EXPECT_EQ(cellColour(12), colours.background);
            // A cell not written has its outline, in a colour of its own.
            auto holds = [&](const QImage& part, QColor colour) {
                for (int y = 0; y < part.height(); ++y)
                    for (int x = 0; x < part.width(); ++x)
                        if (part.pixelColor(x, y) == colour) return true;
                return false;
            };
            const QRectF unwritten = layout.cell(15);
            EXPECT_TRUE(holds(
                image.copy(QRectF(unwritten.topLeft() * scale, unwritten.size() * scale).toRect()),
                colours.outline));
            // The legend under the cells: a swatch of each class, left to right.
            const QImage row =
                image.copy(0, static_cast<int>(layout.grid.bottom() * scale), image.width(),
                           image.height() - static_cast<int>(layout.grid.bottom() * scale));
            for (size_t c = 0; c < kSectorClasses; ++c)
                EXPECT_TRUE(holds(row, colours.fill[c]))
                    << "no swatch of " << sectorClassName(static_cast<SectorClass>(c));
        }
    }
}

// Words longer than English's (German's, a larger font) take more rows of
// the legend: every swatch is still drawn inside the map, under the cells,
// which keep their colours above it.
TEST(SpaceMapView, ALegendOfLongerWordsTakesTheRowsItNeedsUnderTheCells)
{
    SpaceMapPicture p = picture();
    p.labels = {QStringLiteral("in Ordnung"),
                QStringLiteral("geändert"),
                QStringLiteral("beschädigt"),
                QStringLiteral("überschrieben"),
                QStringLiteral("veraltet"),
                QStringLiteral("unlesbar"),
                QStringLiteral("geschrieben, noch nicht zurückgelesen"),
                QStringLiteral("nicht geschrieben")};
    const QSize size(300, 200);
    SpaceMapView view(nullptr);
    view.resize(size);
    view.setPicture(p);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    view.render(&image);

    const size_t rows = spaceMapLegendRows(view.font(), size.width(), p);
    EXPECT_GT(rows, 2u);
    EXPECT_EQ(spaceMapLegendRows(view.font(), size.width() * 4, p), 1u);
    const SpaceMapLayout layout = layoutSpaceMap(QRectF(QPointF(0, 0), size), 16, rows);
    ASSERT_GE(layout.cellPx, 2);
    const SpaceMapColours colours = spaceMapColours(false);
    EXPECT_EQ(image.pixelColor(layout.cell(0).center().toPoint()),
              colours.fill[static_cast<size_t>(SectorClass::Ok)]);
    EXPECT_EQ(image.pixelColor(layout.cell(8).center().toPoint()), colours.fill[kMapWrittenEntry]);
    const int legendTop = static_cast<int>(layout.grid.bottom()) + 1;
    const QImage legend = image.copy(0, legendTop, size.width(), size.height() - legendTop);
    for (size_t entry = 0; entry < kMapUnwrittenEntry; ++entry) {
        bool found = false;
        for (int y = 0; y < legend.height() && !found; ++y)
            for (int x = 0; x < legend.width() && !found; ++x)
                found = legend.pixelColor(x, y) == colours.fill[entry];
        EXPECT_TRUE(found) << "no swatch of entry " << entry;
    }
}

// Every colour stands apart from the background it is drawn on and from the
// others: at least this far in lightness or in its channels.
TEST(SpaceMapView, TheColoursStandApartFromTheBackgroundAndEachOther)
{
    auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    };
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const SpaceMapColours colours = spaceMapColours(dark);
        for (size_t i = 0; i < kMapUnwrittenEntry; ++i) {
            EXPECT_GT(distance(colours.fill[i], colours.background), 120) << i;
            EXPECT_GT(distance(colours.text, colours.background), 300);
            for (size_t j = 0; j < i; ++j)
                EXPECT_GT(distance(colours.fill[i], colours.fill[j]), 60) << i << " " << j;
        }
        EXPECT_NE(colours.outline, colours.background);
    }
}

// Before the read-back the map is of what the write sets out to write; with
// nothing to write it draws no cell.
TEST(SpaceMapView, TheCellsAreThoseOfTheReadBackOrElseOfTheWhole)
{
    SpaceMapPicture p;
    EXPECT_EQ(mapCells(p), 0u);
    EXPECT_EQ(layoutSpaceMap(QRectF(0, 0, 300, 100), 0).cells, 0u);
    p.totalBytes = 3 * kGiB;
    EXPECT_EQ(mapCells(p), 1024u);  // cells of 3 MiB
    p.map = SpaceMap(100 * kMiB);
    EXPECT_EQ(mapCells(p), 100u);
    const SpaceMapLayout layout = layoutSpaceMap(QRectF(0, 0, 700, 150), 1024);
    EXPECT_LE(layout.grid.bottom(), 150 - 36);
    EXPECT_LE(layout.grid.right(), 700);
    EXPECT_GE(layout.cellPx, 2);
}

}  // namespace
}  // namespace velmora
