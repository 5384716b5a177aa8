// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_rounds_chart.h"

#include <algorithm>

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

namespace velmora {

namespace {

// Paints a test's IOPS round by round, with the window the steady-state rule weighed.
// paintRoundsChart builds one RoundAxes from the data, and every later step places its points
// through it, so grid, window and curve share a scale. The layers go from back to front: axes,
// window, rounds, then the legend outside the plot. The window's parts and its legend entries are
// drawn only where the result holds a window.
constexpr qreal kPointPx = 3;
// The band the range rule allows about the window's average, either way.
constexpr double kBandShare = kSteadyRangePercent / 200;

// Rounds 1 to n across, 0 to the highest IOPS (and the band) up.
struct RoundAxes {
    QRectF plot;
    size_t rounds = 1;
    double maxValue = 1;

    // The middle of round `round` (1-based) across.
    QPointF at(double round, double value) const
    {
        // Each round owns a column of equal width and sits at its centre: of five rounds the first
        // lies at 10 % of the width, the last at 90 %. Half rounds therefore fall on the borders
        // between columns.
        return {plot.left() + plot.width() * (round - 0.5) / static_cast<double>(rounds),
                plot.bottom() - plot.height() * value / maxValue};
    }
};

RoundAxes axesFor(const QRectF& area, const ChartedRounds& rounds)
{
    RoundAxes axes;
    axes.plot = area.adjusted(kPlotLeftPx, kPlotTopPx, -kPlotRightPx, -kPlotBottomPx);
    // At least a window's worth of columns, so a test with few rounds does not stretch across the
    // plot and one with none does not divide by zero.
    axes.rounds = std::max<size_t>(rounds.iops.size(), kSteadyWindowRounds);
    for (const double value : rounds.iops) axes.maxValue = std::max(axes.maxValue, value);
    // The band's top can lie above the highest round when the rounds are close together, so it
    // counts towards the scale too.
    if (rounds.steady.window)
        axes.maxValue = std::max(axes.maxValue, rounds.steady.window->average * (1 + kBandShare));
    // Headroom of a tenth, so the highest point and its dot stay clear of the plot's top.
    axes.maxValue *= 1.1;
    return axes;
}

void drawAxes(QPainter& painter, const RoundAxes& axes, const ChartColours& colours,
              const QRectF& area)
{
    const double step = niceStep(axes.maxValue, 5);
    // The small addition keeps the last grid line when adding up the steps overshoots the maximum
    // by a rounding error.
    for (double v = 0; v <= axes.maxValue + 1e-9; v += step)
        drawValueGridLine(painter, axes.plot, axes.at(1, v).y(), tickText(v, step), area.left(),
                          kPlotLeftPx - 6, colours);
    // Never below one, since a label between two rounds would name no round.
    const double roundStep = std::max(1.0, niceStep(static_cast<double>(axes.rounds), 10));
    for (double round = 1; round <= static_cast<double>(axes.rounds); round += roundStep)
        drawColumnGridLine(painter, axes.plot, axes.at(round, 0).x(), tickText(round, 1), colours);
    drawPlotFrame(painter, axes.plot, QCoreApplication::translate("velmora::RoundsChart", "Round"),
                  colours);
    painter.drawText(QRectF(area.left() + 4, area.top() + 4, kPlotLeftPx - 8, kChartTextPx + 6),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("IOPS"));
}

// The window's rounds shaded, its ±10 % band, its average and its best-fit line.
void drawWindow(QPainter& painter, const RoundAxes& axes, const SteadyWindow& window,
                const ChartColours& colours)
{
    // The window holds its last round and those before it, so with five rounds and a last round of
    // 9 it begins at 5. The shade then runs from 4.5 to 9.5, the outer borders of those columns.
    const double first = static_cast<double>(window.lastRound - kSteadyWindowRounds + 1);
    const double last = static_cast<double>(window.lastRound);
    const qreal left = axes.at(first - 0.5, 0).x();
    const qreal right = axes.at(last + 0.5, 0).x();
    QColor shade = colours.cacheEnd;
    // Translucent, like the band below, so the grid drawn earlier shows through.
    shade.setAlpha(40);
    painter.fillRect(QRectF(QPointF(left, axes.plot.top()), QPointF(right, axes.plot.bottom())),
                     shade);
    QColor band = colours.read;
    band.setAlpha(50);
    const qreal high = axes.at(first, window.average * (1 + kBandShare)).y();
    const qreal low = axes.at(first, window.average * (1 - kBandShare)).y();
    painter.fillRect(QRectF(QPointF(left, high), QPointF(right, low)), band);
    painter.setPen(QPen(colours.read, 1.5, Qt::DashLine));
    const qreal average = axes.at(first, window.average).y();
    painter.drawLine(QPointF(left, average), QPointF(right, average));
    // The line rises slopePerRound a round through the average at the window's middle.
    const double middle = (first + last) / 2;
    // With an average of 5000, a slope of 100 and rounds 5 to 9, the middle is 7 and the line runs
    // from 4800 to 5200.
    const auto fitted = [&](double round) {
        return axes.at(round, window.average + window.slopePerRound * (round - middle));
    };
    painter.setPen(QPen(colours.cacheEnd, 2));
    painter.drawLine(fitted(first), fitted(last));
}

void drawRounds(QPainter& painter, const RoundAxes& axes, const ChartedRounds& rounds,
                const ChartColours& colours)
{
    QPainterPath path;
    for (size_t i = 0; i < rounds.iops.size(); ++i) {
        const QPointF point = axes.at(static_cast<double>(i + 1), rounds.iops[i]);
        // The first point only moves the path there; a line to it would start from the origin of
        // the painter's coordinates.
        path.elementCount() ? path.lineTo(point) : path.moveTo(point);
    }
    painter.setPen(QPen(colours.write, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setBrush(colours.write);
    // The dots mark the measured rounds, and show a lone round, for which the path has no line to
    // draw.
    for (size_t i = 0; i < rounds.iops.size(); ++i)
        painter.drawEllipse(axes.at(static_cast<double>(i + 1), rounds.iops[i]), kPointPx,
                            kPointPx);
}

void drawLegend(QPainter& painter, const RoundAxes& axes, const ChartedRounds& rounds,
                const ChartColours& colours)
{
    const qreal y = axes.plot.top() - kPlotTopPx / 2;
    qreal x = drawLegendEntry(painter, axes.plot.left(), y, colours.write, rounds.title, colours);
    // Without a window nothing was shaded, so there are no further colours to explain.
    if (!rounds.steady.window) return;
    const QString window =
        rounds.steady.reached
            ? QCoreApplication::translate("velmora::RoundsChart", "steady: rounds %1 to %2")
            : QCoreApplication::translate("velmora::RoundsChart",
                                          "not steady: the last rounds, %1 to %2");
    const size_t last = rounds.steady.window->lastRound;
    x = drawLegendEntry(painter, x, y, colours.cacheEnd,
                        window.arg(last - kSteadyWindowRounds + 1).arg(last), colours);
    drawLegendEntry(painter, x, y, colours.read,
                    QCoreApplication::translate("velmora::RoundsChart", "their average, ±10 %"),
                    colours);
}

}  // namespace

void paintRoundsChart(QPainter& painter, const QRectF& area, const ChartedRounds& rounds,
                      const ChartColours& colours)
{
    painter.save();
    beginChart(painter, area, colours);
    const RoundAxes axes = axesFor(area, rounds);
    drawAxes(painter, axes, colours, area);
    // The window and the curve are kept inside the plot. The clip must end before the legend,
    // which lies above the plot and would be cut away.
    painter.setClipRect(axes.plot);
    if (rounds.steady.window) drawWindow(painter, axes, *rounds.steady.window, colours);
    drawRounds(painter, axes, rounds, colours);
    painter.setClipping(false);
    drawLegend(painter, axes, rounds, colours);
    painter.restore();
}

}  // namespace velmora
