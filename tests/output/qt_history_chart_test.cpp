// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A figure over the kept runs, rendered into images and read back pixel by
// pixel: a point where each run's value and time put it, hollow for a run
// that measured something else, ringed when picked; the axes' labels; both
// palettes and scales; and a figure no run has.

#include <gtest/gtest.h>

#include <tuple>

#include <QImage>
#include <QPainter>

#include "output/qt_history_chart.h"
#include "tests/output/chart_pixels.h"

namespace velmora {
namespace {

using namespace test;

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

// A repeated run's interval is a bar with a cap at either end through its
// point; a run without one has none, and an interval above every value
// raises the axis to hold it.
TEST(HistoryChart, ErrorBarsSpanTheIntervalsOfRepeatedRunsOnly)
{
    FigureHistory history = threeRuns();
    history.runs[0].interval = std::pair{80.0, 130.0};
    history.runs[2].interval = std::pair{120.0, 180.0};
    const auto xOf = [](double days) { return 64 + 512 * (days + 1) / 22; };
    const auto yOf = [](double value) { return 260 - 226 * value / 220; };
    const QColor paper = chartColours(false).background;
    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage image = render(history, false, scale);
        for (const auto& [days, value, low, high] :
             {std::tuple{0.0, 100.0, 80.0, 130.0}, std::tuple{20.0, 150.0, 120.0, 180.0}}) {
            SCOPED_TRACE(days);
            const double x = xOf(days);
            // The bar from the point up to its high end and down to its low one.
            const double upPx = yOf(value) - yOf(high);
            const double downPx = yOf(low) - yOf(value);
            EXPECT_GE(inked(image, QRectF(x - 1.5, yOf(high) + 2, 3, upPx - 10), paper),
                      (upPx - 10) * scale);
            EXPECT_GE(inked(image, QRectF(x - 1.5, yOf(value) + 8, 3, downPx - 10), paper),
                      (downPx - 10) * scale);
            // The caps, wider than the bar, and nothing of it past its ends.
            for (const double end : {yOf(high), yOf(low)}) {
                EXPECT_GT(inked(image, QRectF(x - 4, end - 1.5, 2, 3), paper), 0) << end;
                EXPECT_GT(inked(image, QRectF(x + 2, end - 1.5, 2, 3), paper), 0) << end;
            }
            EXPECT_EQ(inked(image, QRectF(x - 1.5, yOf(high) - 12, 3, 9), paper), 0);
            EXPECT_EQ(inked(image, QRectF(x - 1.5, yOf(low) + 3, 3, 9), paper), 0);
        }
        // The run between them was not repeated: nothing in its column but its point.
        EXPECT_EQ(inked(image, QRectF(xOf(10) - 1.5, yOf(200) + 6, 3, 40), paper), 0);
        EXPECT_EQ(inked(image, QRectF(xOf(10) - 1.5, 37, 3, yOf(200) - 6 - 37), paper), 0);
    }

    history.runs[2].interval = std::pair{120.0, 400.0};
    const QImage raised = render(history, false, 1);
    // 0..440 now: the last run's point at half the height it had, the bar's top in the plot.
    const auto raisedY = [](double value) { return 260 - 226 * value / 440; };
    EXPECT_TRUE(near(at(raised, {xOf(20), raisedY(150)}), chartColours(false).write));
    EXPECT_GT(inked(raised, QRectF(xOf(20) - 4, raisedY(400) - 1.5, 2, 3), paper), 0);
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
