// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A figure over the kept runs, rendered into images and read back pixel by
// pixel: a point where each run's value and time put it, hollow for a run
// that measured something else, ringed when picked; the axes' labels; both
// palettes and scales; and a figure no run has.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "output/qt_history_chart.h"

namespace velmora {
namespace {

const QDateTime kFirst = QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC);

// 100, 200 and 150 KB/s, ten days apart; the middle run measured something
// else and the last is picked.
FigureHistory threeRuns()
{
    return {QStringLiteral("Read KB/s"),
            QStringLiteral("KB/s"),
            {{kFirst, 100, false, false},
             {kFirst.addDays(10), 200, true, false},
             {kFirst.addDays(20), 150, false, true}}};
}

QImage render(const FigureHistory& history, bool dark, qreal scale)
{
    QImage image(QSize(600, 300) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    paintHistoryChart(painter, QRectF(0, 0, 600, 300), history, chartColours(dark));
    return image;
}

bool near(QRgb pixel, QColor colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) <
           60;
}

QRgb at(const QImage& image, QPointF logical)
{
    return image.pixel((logical * image.devicePixelRatio()).toPoint());
}

// Pixels near `colour` in the logical rectangle.
int count(const QImage& image, QRectF logical, QColor colour)
{
    const qreal scale = image.devicePixelRatio();
    const QRect area =
        QRectF(logical.topLeft() * scale, logical.size() * scale).toRect() & image.rect();
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) found += near(image.pixel(x, y), colour);
    return found;
}

TEST(HistoryChart, PointsWhereTheRunsAreInBothPalettesAndScales)
{
    // The plot: x 64..576 over 20 days with a day either side, y 34..260 for 0..220 KB/s.
    const auto xOf = [](double days) { return 64 + 512 * (days + 1) / 22; };
    const auto yOf = [](double value) { return 260 - 226 * value / 220; };
    for (const bool dark : {false, true}) {
        for (const qreal scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::to_string(scale));
            const ChartColours colours = chartColours(dark);
            const QImage image = render(threeRuns(), dark, scale);
            EXPECT_TRUE(near(at(image, {2, 298}), colours.background));
            // A filled point at each run of the same key, a hollow one at the other.
            EXPECT_TRUE(near(at(image, {xOf(0), yOf(100)}), colours.write));
            EXPECT_TRUE(near(at(image, {xOf(20), yOf(150)}), colours.write));
            EXPECT_TRUE(near(at(image, {xOf(10), yOf(200)}), colours.background));
            EXPECT_GT(count(image, QRectF(xOf(10) - 5, yOf(200) - 5, 10, 10), colours.write),
                      8 * scale);
            // Nothing drawn where no run is: over the first point, under the second.
            EXPECT_EQ(count(image, QRectF(xOf(0) - 4, yOf(190), 8, 20), colours.write), 0);
            EXPECT_EQ(count(image, QRectF(xOf(10) - 4, yOf(120), 8, 20), colours.write), 0);
            // The picked run ringed, the others not.
            EXPECT_GT(count(image, QRectF(xOf(20) - 9, yOf(150) - 9, 18, 18), colours.cacheEnd),
                      10 * scale);
            EXPECT_EQ(count(image, QRectF(xOf(0) - 9, yOf(100) - 9, 18, 18), colours.cacheEnd), 0);
            // The labels in the text colour: the values left of the plot, the
            // dates under it, the unit and the legend over it.
            EXPECT_GT(count(image, QRectF(0, 34, 58, 226), colours.text), 20);
            EXPECT_GT(count(image, QRectF(64, 262, 512, 14), colours.text), 40);
            EXPECT_GT(count(image, QRectF(0, 0, 600, 30), colours.text), 40);
        }
    }
}

TEST(HistoryChart, OneRunAndNone)
{
    const ChartColours colours = chartColours(false);
    FigureHistory one = threeRuns();
    one.runs.resize(1);
    const QImage single = render(one, false, 1);
    // A lone run stands in the middle of an hour either side.
    EXPECT_TRUE(near(at(single, {320, 260 - 226 / 1.1}), colours.write));

    FigureHistory none = threeRuns();
    none.runs.clear();
    const QImage empty = render(none, false, 1);
    EXPECT_EQ(count(empty, QRectF(64, 34, 512, 226), colours.write), 0);
    EXPECT_GT(count(empty, QRectF(200, 130, 240, 30), colours.text), 40);  // says why it is empty
}

}  // namespace
}  // namespace velmora
