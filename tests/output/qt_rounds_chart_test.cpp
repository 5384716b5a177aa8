// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A test's steady-state rounds rendered into images and read back: a point
// at each round's IOPS, the five rounds the rule weighed shaded (the steady
// ones, or the last of a test that never settled) with the band about their
// average, and nothing shaded before there are five rounds.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "output/qt_rounds_chart.h"
#include "tests/output/chart_pixels.h"

namespace velmora {
namespace {

using namespace test;

ChartedRounds roundsOf(std::vector<double> iops)
{
    ChartedRounds rounds{QStringLiteral("RND4K Q32T1 Write"), std::move(iops), {}};
    rounds.steady = steadyStateOf(rounds.iops);
    return rounds;
}

QImage render(const ChartedRounds& rounds, bool dark, qreal scale)
{
    QImage image(QSize(600, 300) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    paintRoundsChart(painter, QRectF(0, 0, 600, 300), rounds, chartColours(dark));
    return image;
}

// The plot: x 64..576 in a column per round, y 34..260 from 0 to `top` IOPS.
struct Plot {
    size_t rounds;
    double top;
    double x(double round) const { return 64 + 512 * (round - 0.5) / static_cast<double>(rounds); }
    double y(double iops) const { return 260 - 226 * iops / top; }
};

// Whether the column of round `round`, a quarter of a column off its middle
// (clear of its grid line and its point) and just under the plot's top, is shaded.
bool shaded(const QImage& image, const Plot& plot, double round, QColor background)
{
    return !near(at(image, {plot.x(round + 0.25), 40}), background);
}

TEST(RoundsChart, TheRoundsAndTheSteadyWindowInBothPalettesAndScales)
{
    // Settling from 2000 IOPS: steady at round 7, over rounds 3 to 7.
    const ChartedRounds rounds = roundsOf({2000, 1500, 1010, 1000, 990, 1005, 1000, 1002});
    ASSERT_TRUE(rounds.steady.reached);
    ASSERT_EQ(rounds.steady.window->lastRound, 7u);
    const Plot plot{8, 2000 * 1.1};
    for (const bool dark : {false, true}) {
        for (const qreal scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::to_string(scale));
            const ChartColours colours = chartColours(dark);
            const QImage image = render(rounds, dark, scale);
            for (size_t i = 0; i < rounds.iops.size(); ++i)
                EXPECT_TRUE(near(at(image, {plot.x(i + 1.0), plot.y(rounds.iops[i])}),
                                 colours.write))
                    << i + 1;
            for (double round = 1; round <= 8; ++round)
                EXPECT_EQ(shaded(image, plot, round, colours.background), round >= 3 && round <= 7)
                    << round;
            // The band of ±10 % about the average in the window, darker
            // than the shade alone; none of it outside the window.
            const double average = rounds.steady.window->average;
            const QRgb band = at(image, {plot.x(4.25), plot.y(average * 1.07)});
            EXPECT_NE(band, at(image, {plot.x(4.25), 40}));
            EXPECT_FALSE(near(band, colours.background));
            EXPECT_TRUE(near(at(image, {plot.x(1.25), plot.y(average * 1.07)}),
                             colours.background));
            EXPECT_EQ(at(image, {plot.x(4.25), plot.y(average * 1.2)}),
                      at(image, {plot.x(4.25), 40}));
            // The axes' labels and the legend in the text colour.
            EXPECT_GT(count(image, QRectF(0, 34, 58, 226), colours.text), 20);
            EXPECT_GT(count(image, QRectF(64, 262, 512, 14), colours.text), 10);
            EXPECT_GT(count(image, QRectF(0, 0, 600, 30), colours.text), 40);
        }
    }
}

TEST(RoundsChart, ATestThatNeverSettledShowsItsLastWindowAndTooFewRoundsNone)
{
    std::vector<double> swinging;
    for (size_t i = 0; i < kMostSteadyRounds; ++i) swinging.push_back(i % 2 ? 1300 : 700);
    const ChartedRounds unsteady = roundsOf(swinging);
    ASSERT_FALSE(unsteady.steady.reached);
    const ChartColours colours = chartColours(false);
    const QImage image = render(unsteady, false, 1);
    const Plot plot{25, 1300 * 1.1};
    for (double round = 1; round <= 25; ++round)
        EXPECT_EQ(shaded(image, plot, round, colours.background), round >= 21) << round;

    const ChartedRounds few = roundsOf({1000, 900, 950});
    ASSERT_FALSE(few.steady.window.has_value());
    const QImage early = render(few, false, 1);
    // Five columns at least, the three rounds in the first three.
    const Plot five{5, 1000 * 1.1};
    for (double round = 1; round <= 5; ++round)
        EXPECT_FALSE(shaded(early, five, round, colours.background)) << round;
    EXPECT_TRUE(near(at(early, {five.x(2), five.y(900)}), colours.write));
}

}  // namespace
}  // namespace velmora
