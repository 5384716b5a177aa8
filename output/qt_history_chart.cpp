// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_history_chart.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace velmora {

namespace {

constexpr qreal kLegendLinePx = kChartTextPx + 5;  // a second line of the legend
constexpr qreal kPointPx = 3.5;
constexpr qreal kRingPx = 7;
constexpr qreal kCapPx = 4;  // half an error bar's cap
constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;
// The time axis's steps; the first that leaves room for its labels.
constexpr std::array<qint64, 19> kTimeSteps = {
    kMinute,   5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute, kHour,     3 * kHour,
    6 * kHour, 12 * kHour,  kDay,         2 * kDay,     7 * kDay,     14 * kDay, 30 * kDay,
    91 * kDay, 182 * kDay,  365 * kDay,   730 * kDay,   1461 * kDay};
// Wide enough to keep neighbouring labels apart; drawTimeTicks picks its step by it.
constexpr qreal kTimeLabelPx = 90;  // the room one label of the time axis takes

// The entry for the hollow points, when some runs measured something else.
QString otherKeyText()
{
    return QCoreApplication::translate("velmora::HistoryChart", "measured something else");
}

// The entry for the error bars, when some runs were repeated.
QString intervalText()
{
    return QCoreApplication::translate("velmora::HistoryChart", "95 % interval of the runs");
}

bool anyOtherKey(const FigureHistory& history)
{
    return std::any_of(history.runs.begin(), history.runs.end(),
                       [](const ChartedRun& run) { return run.otherKey; });
}

bool anyInterval(const FigureHistory& history)
{
    return std::any_of(history.runs.begin(), history.runs.end(),
                       [](const ChartedRun& run) { return run.interval.has_value(); });
}

// Whether the legend's entries need two lines in the plot's width: the
// figure's on the first, the others after it.
bool legendOnTwoLines(const QPainter& painter, const QRectF& area, const FigureHistory& history)
{
    const bool intervals = anyInterval(history);
    const bool otherKeys = anyOtherKey(history);
    if (!intervals && !otherKeys) return false;
    const QFontMetricsF metrics(painter.font());
    qreal needed = 20 + metrics.horizontalAdvance(history.title);
    if (intervals) needed += 14 + 16 + metrics.horizontalAdvance(intervalText());
    if (otherKeys) needed += 14 + 20 + metrics.horizontalAdvance(otherKeyText());
    return needed > area.width() - kPlotLeftPx - kPlotRightPx;
}

// Seconds since the epoch onto the plot, with a little room either side.
struct TimeAxes {
    QRectF plot;
    qint64 from = 0;
    // The defaults for to and maxValue keep both divisions in at() away from zero when there are
    // no runs.
    qint64 to = 1;
    double maxValue = 1;

    // Painter y grows downwards, so a value is measured up from the plot's bottom edge: 0 lies on
    // the bottom and maxValue on the top.
    QPointF at(qint64 seconds, double value) const
    {
        return {plot.left() + plot.width() * static_cast<double>(seconds - from) /
                                  static_cast<double>(to - from),
                plot.bottom() - plot.height() * value / maxValue};
    }
};

TimeAxes axesFor(const QRectF& area, const FigureHistory& history, bool twoLegendLines)
{
    TimeAxes axes;
    axes.plot = area.adjusted(kPlotLeftPx, kPlotTopPx + (twoLegendLines ? kLegendLinePx : 0),
                              -kPlotRightPx, -kPlotBottomPx);
    if (history.runs.empty()) return axes;
    qint64 first = history.runs.front().startedAt.toSecsSinceEpoch();
    qint64 last = first;
    for (const ChartedRun& run : history.runs) {
        first = std::min(first, run.startedAt.toSecsSinceEpoch());
        last = std::max(last, run.startedAt.toSecsSinceEpoch());
        axes.maxValue = std::max(axes.maxValue, run.value);
        if (run.interval) axes.maxValue = std::max(axes.maxValue, run.interval->second);
    }
    // Runs a few minutes apart spread over the plot rather than meet in its middle.
    const qint64 room = std::max<qint64>((last - first) / 20, kMinute);
    axes.from = first - room;
    axes.to = last + room;
    axes.maxValue *= 1.1;
    return axes;
}

// The local time's offset from UTC at `seconds`, for ticks on local midnights and hours.
qint64 localOffset(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).offsetFromUtc();
}

void drawTimeTicks(QPainter& painter, const TimeAxes& axes, const ChartColours& colours)
{
    const qint64 span = axes.to - axes.from;
    const auto fits = [&](qint64 step) {
        return axes.plot.width() * static_cast<double>(step) / span >= kTimeLabelPx;
    };
    const qint64 step = *std::find_if(kTimeSteps.begin(), kTimeSteps.end() - 1, fits);
    // The day only where the axis reaches over more than one.
    const qint64 offset = localOffset(axes.from);
    const bool oneDay = (axes.from + offset) / kDay == (axes.to + offset) / kDay;
    const QString format = step >= kDay ? QStringLiteral("yyyy-MM-dd")
                           : oneDay     ? QStringLiteral("HH:mm")
                                        : QStringLiteral("MM-dd HH:mm");
    for (qint64 t = ((axes.from + offset) / step + 1) * step - offset; t < axes.to; t += step) {
        const QString label = QDateTime::fromSecsSinceEpoch(t).toString(format);
        drawColumnGridLine(painter, axes.plot, axes.at(t, 0).x(), label, colours);
    }
}

void drawAxes(QPainter& painter, const TimeAxes& axes, const FigureHistory& history,
              const ChartColours& colours, const QRectF& area)
{
    const double step = niceStep(axes.maxValue, 5);
    for (double v = 0; v <= axes.maxValue + 1e-9; v += step) {
        drawValueGridLine(painter, axes.plot, axes.at(axes.from, v).y(), tickText(v, step),
                          area.left(), kPlotLeftPx - 6, colours);
    }
    if (!history.runs.empty()) drawTimeTicks(painter, axes, colours);
    drawPlotFrame(painter, axes.plot,
                  QCoreApplication::translate("velmora::HistoryChart", "Run started (local time)"),
                  colours);
    painter.drawText(QRectF(area.left() + 4, area.top() + 4, kPlotLeftPx - 8, kChartTextPx + 6),
                     Qt::AlignLeft | Qt::AlignVCenter, history.unit);
}

// From the interval's low end to its high end, with a cap at either.
void drawErrorBar(QPainter& painter, const TimeAxes& axes, const ChartedRun& run,
                  const ChartColours& colours)
{
    const qint64 at = run.startedAt.toSecsSinceEpoch();
    const QPointF low = axes.at(at, run.interval->first);
    const QPointF high = axes.at(at, run.interval->second);
    painter.setPen(QPen(colours.text, 1));
    painter.drawLine(low, high);
    painter.drawLine(low - QPointF(kCapPx, 0), low + QPointF(kCapPx, 0));
    painter.drawLine(high - QPointF(kCapPx, 0), high + QPointF(kCapPx, 0));
}

void drawRuns(QPainter& painter, const TimeAxes& axes, const FigureHistory& history,
              const ChartColours& colours)
{
    QPainterPath path;
    for (const ChartedRun& run : history.runs) {
        const QPointF point = axes.at(run.startedAt.toSecsSinceEpoch(), run.value);
        path.elementCount() ? path.lineTo(point) : path.moveTo(point);
    }
    painter.setPen(QPen(colours.write, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    for (const ChartedRun& run : history.runs)
        if (run.interval) drawErrorBar(painter, axes, run, colours);
    for (const ChartedRun& run : history.runs) {
        const QPointF point = axes.at(run.startedAt.toSecsSinceEpoch(), run.value);
        painter.setPen(QPen(colours.write, 1.5));
        painter.setBrush(run.otherKey ? colours.background : colours.write);
        painter.drawEllipse(point, kPointPx, kPointPx);
        if (!run.picked) continue;
        painter.setPen(QPen(colours.cacheEnd, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(point, kRingPx, kRingPx);
    }
}

// The figure's entry, and the hollow points' after it or, where the width
// has no room for both, on a line of its own; the title shortened in its
// middle where even a line of its own is too narrow for it.
void drawLegend(QPainter& painter, const TimeAxes& axes, const FigureHistory& history,
                const ChartColours& colours, bool twoLines)
{
    qreal y = axes.plot.top() - kPlotTopPx / 2 - (twoLines ? kLegendLinePx : 0);
    const QString title =
        painter.fontMetrics().elidedText(history.title, Qt::ElideMiddle,
                                         static_cast<int>(axes.plot.width() - 24));
    qreal x = drawLegendEntry(painter, axes.plot.left(), y, colours.write, title, colours);
    if (!anyInterval(history) && !anyOtherKey(history)) return;
    if (twoLines) {
        x = axes.plot.left();
        y += kLegendLinePx;
    }
    if (anyInterval(history)) {
        painter.setPen(QPen(colours.text, 1));
        painter.drawLine(QPointF(x + 8, y - kChartTextPx / 2),
                         QPointF(x + 8, y + kChartTextPx / 2));
        const QString text = intervalText();
        painter.drawText(QRectF(x + 16, y - kChartTextPx, axes.plot.right() - x - 16,
                                2 * kChartTextPx),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        x += 16 + painter.fontMetrics().horizontalAdvance(text) + 14;
    }
    if (!anyOtherKey(history)) return;
    painter.setPen(QPen(colours.write, 1.5));
    painter.setBrush(colours.background);
    painter.drawEllipse(QPointF(x + 8, y), kPointPx, kPointPx);
    painter.setPen(colours.text);
    painter.drawText(QRectF(x + 20, y - kChartTextPx, axes.plot.right() - x - 20, 2 * kChartTextPx),
                     Qt::AlignLeft | Qt::AlignVCenter, otherKeyText());
}

}  // namespace

void paintHistoryChart(QPainter& painter, const QRectF& area, const FigureHistory& history,
                       const ChartColours& colours)
{
    painter.save();
    beginChart(painter, area, colours);
    const bool twoLines = legendOnTwoLines(painter, area, history);
    const TimeAxes axes = axesFor(area, history, twoLines);
    drawAxes(painter, axes, history, colours, area);
    if (history.runs.empty()) {
        painter.drawText(axes.plot, Qt::AlignCenter,
                         QCoreApplication::translate("velmora::HistoryChart",
                                                     "No kept run has this figure."));
    } else {
        painter.setClipRect(axes.plot.adjusted(-kRingPx - 2, -kRingPx - 2, kRingPx + 2,
                                               kRingPx + 2));
        drawRuns(painter, axes, history, colours);
        painter.setClipping(false);
    }
    drawLegend(painter, axes, history, colours, twoLines);
    painter.restore();
}

}  // namespace velmora
