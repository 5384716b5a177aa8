// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_sustained_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include "engine/platform/byte_units.h"
#include "output/qt_chart_file.h"

namespace velmora {

namespace {

// Paints a sustained write's speed against the amount written, with the read-back's speed, the
// temperatures and the end of the write cache where there are any. paintSustainedChart fixes the
// scales in one Axes, which all the drawing steps share, and decides once whether a temperature
// axis is needed, as that narrows the plot. Temperatures and cache notes go under the speed
// curves, and the legend comes last, outside the clip. saveSustainedChart hands the same painting
// to the chart file's writer, so a saved picture matches the one painted elsewhere.
constexpr qreal kTextPx = kChartTextPx;
constexpr qreal kRightAxisPx = 52;  // right of the plot with a temperature axis

// The chart's words in the window's language; the runner's pictures keep them as written.
QString chartText(const char* text)
{
    return QCoreApplication::translate("velmora::SustainedChart", text);
}

// Seconds as the summary gives them: tenths below ten.
QString secondsText(double seconds)
{
    // 7.25 s keeps one decimal, while 42.4 s is given as 42.
    return QString::number(seconds, 'f', seconds < 10 ? 1 : 0);
}

// Maps values onto the plot's rectangle.
struct Axes {
    QRectF plot;
    double maxGiB = 1;
    double maxMbPerSec = 1;
    double minCelsius = 0;
    double maxCelsius = 1;

    QPointF at(double gib, double mbPerSec) const
    {
        return {plot.left() + plot.width() * gib / maxGiB,
                plot.bottom() - plot.height() * mbPerSec / maxMbPerSec};
    }
    // Celsius has its own range on the plot's height and need not start at zero. The two ends must
    // differ, which the defaults and axesFor's rounding see to.
    qreal yOfCelsius(double celsius) const
    {
        return plot.bottom() - plot.height() * (celsius - minCelsius) / (maxCelsius - minCelsius);
    }
};

// NaN stands for a missing reading, so one real value from any sensor is enough. Only the write's
// samples count, as drawTemperatures draws no others. Each sample needs a `celsius` entry for
// every sensor.
bool hasTemperatures(const SustainedRunOutcome& outcome)
{
    for (const SustainedSample& s : outcome.samples) {
        for (size_t i = 0; i < outcome.sensors.size(); ++i)
            if (!std::isnan(s.celsius[i])) return true;
    }
    return false;
}

Axes axesFor(const QRectF& area, const SustainedRunOutcome& outcome, bool temperatures)
{
    Axes axes;
    axes.plot = area.adjusted(kPlotLeftPx, kPlotTopPx,
                              -(temperatures ? kRightAxisPx : kPlotRightPx), -kPlotBottomPx);
    // Both curves share the speed axis, so the faster of the two sets its top.
    for (const auto* samples : {&outcome.samples, &outcome.readSamples}) {
        for (const SustainedSample& s : *samples) {
            axes.maxGiB = std::max(axes.maxGiB, gibOf(s.bytesWritten));
            axes.maxMbPerSec = std::max(axes.maxMbPerSec, s.mbPerSec);
        }
    }
    // A write sets the width by itself, so its curve ends at the plot's right edge: the loop
    // leaves at least 1 GiB, but a run of 0.5 GiB gets 0.5 here. The lower limit avoids a division
    // by zero. A read-back alone keeps the loop's value.
    if (!outcome.samples.empty())
        axes.maxGiB = std::max(gibOf(outcome.samples.back().bytesWritten), 1e-3);
    // The curves' top stays under the note along the plot's top (drawCacheEnd).
    const qreal notePx = kTextPx + 12;
    // On a plot 300 px high the note's 23 px need a factor of only 1.08, so 1.1 holds. At 100 px
    // it is 100/77, about 1.3, which puts the highest speed 23 px below the top. The inner limit
    // covers a plot no higher than the note.
    axes.maxMbPerSec *=
        std::max(1.1, axes.plot.height() / std::max(axes.plot.height() - notePx, 1.0));
    if (temperatures) {
        // Starting values beyond any reading. At least one reading replaces them, as
        // `temperatures` is true only where hasTemperatures found one.
        double low = 1e9;
        double high = -1e9;
        for (const SustainedSample& s : outcome.samples) {
            for (size_t i = 0; i < outcome.sensors.size(); ++i) {
                if (std::isnan(s.celsius[i])) continue;
                low = std::min(low, s.celsius[i]);
                high = std::max(high, s.celsius[i]);
            }
        }
        // A warning limit above the readings must fit on the axis too, or its line would fall
        // outside the plot.
        for (const DriveSensor& sensor : outcome.sensors)
            if (!std::isnan(sensor.warningCelsius)) high = std::max(high, sensor.warningCelsius);
        // At least 5 degrees of room at each end, rounded outwards to tens: readings from 38 with
        // a warning limit of 70 give an axis from 30 to 80.
        axes.minCelsius = std::floor((low - 5) / 10) * 10;
        axes.maxCelsius = std::ceil((high + 5) / 10) * 10;
    }
    return axes;
}

void drawAxes(QPainter& painter, const Axes& axes, const SustainedRunOutcome& outcome,
              const ChartColours& colours, bool temperatures)
{
    const QRectF& plot = axes.plot;
    const double yStep = niceStep(axes.maxMbPerSec, 5);
    // The small addition keeps the last line when the summed steps overshoot by a rounding error;
    // the two loops below do the same.
    for (double v = 0; v <= axes.maxMbPerSec + 1e-9; v += yStep)
        drawValueGridLine(painter, plot, axes.at(0, v).y(), tickText(v, yStep), 0, kPlotLeftPx - 6,
                          colours);
    const double xStep = niceStep(axes.maxGiB, 8);
    for (double g = 0; g <= axes.maxGiB + 1e-9; g += xStep)
        drawColumnGridLine(painter, plot, axes.at(g, 0).x(), tickText(g, xStep), colours);
    // The time of the write alone, from its last sample; a chart with only a read-back shows 0.
    const double seconds = outcome.samples.empty() ? 0 : outcome.samples.back().endMs / 1000.0;
    drawPlotFrame(painter, plot,
                  chartText(QT_TRANSLATE_NOOP("velmora::SustainedChart", "GiB written (in %1 s)"))
                      .arg(secondsText(seconds)),
                  colours);
    painter.drawText(QRectF(plot.left() - kPlotLeftPx + 4, plot.top() - kPlotTopPx + 4, 200,
                            kTextPx + 6),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MB/s"));
    if (!temperatures) return;
    const double cStep = niceStep(axes.maxCelsius - axes.minCelsius, 5);
    for (double c = axes.minCelsius; c <= axes.maxCelsius + 1e-9; c += cStep) {
        // A box two text heights tall, centred on the value, puts the label level with it. This
        // axis has no grid lines of its own, as they would mix with those of the speeds.
        painter.drawText(QRectF(plot.right() + 4, axes.yOfCelsius(c) - kTextPx, kRightAxisPx - 6,
                                2 * kTextPx),
                         Qt::AlignLeft | Qt::AlignVCenter, tickText(c, cStep));
    }
    painter.setPen(colours.temperature);
    painter.drawText(QRectF(plot.right() - 100, plot.top() - kPlotTopPx + 4, 100 + kRightAxisPx - 4,
                            kTextPx + 6),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("°C"));
}

// A step per interval: flat at the interval's speed from where it began to where it ended.
void drawSpeeds(QPainter& painter, const Axes& axes, const std::vector<SustainedSample>& samples,
                QColor colour)
{
    // The path starts at the first sample's speed, so there must be one.
    if (samples.empty()) return;
    QPainterPath path;
    double from = 0;
    path.moveTo(axes.at(0, samples.front().mbPerSec));
    // `bytesWritten` is a running total, so each interval begins where the last one ended. With 1
    // GiB at 3000 MB/s and then a total of 3 GiB at 500, the line is flat from 0 to 1, drops
    // straight down, and is flat again from 1 to 3.
    for (const SustainedSample& s : samples) {
        const double to = gibOf(s.bytesWritten);
        path.lineTo(axes.at(from, s.mbPerSec));
        path.lineTo(axes.at(to, s.mbPerSec));
        from = to;
    }
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void drawTemperatures(QPainter& painter, const Axes& axes, const SustainedRunOutcome& outcome,
                      QColor colour)
{
    for (size_t i = 0; i < outcome.sensors.size(); ++i) {
        QPainterPath path;
        bool drawing = false;
        for (const SustainedSample& s : outcome.samples) {
            if (std::isnan(s.celsius[i])) {
                // A missing reading breaks the line, and the next real one starts a new piece, so
                // no temperature is drawn across the gap.
                drawing = false;
                continue;
            }
            const QPointF point(axes.at(gibOf(s.bytesWritten), 0).x(),
                                axes.yOfCelsius(s.celsius[i]));
            drawing ? path.lineTo(point) : path.moveTo(point);
            drawing = true;
        }
        // The sensors share one colour: the first is solid, the others dashed, and dots are left
        // for the warning limits.
        painter.setPen(QPen(colour, 1, i == 0 ? Qt::SolidLine : Qt::DashLine));
        painter.drawPath(path);
        const double warning = outcome.sensors[i].warningCelsius;
        // A sensor without a limit gets no line; its NaN would give no usable height.
        if (std::isnan(warning)) continue;
        const qreal y = axes.yOfCelsius(warning);
        painter.setPen(QPen(colour, 1, Qt::DotLine));
        painter.drawLine(QPointF(axes.plot.left(), y), QPointF(axes.plot.right(), y));
        painter.drawText(QRectF(axes.plot.left() + 4, y - kTextPx - 4, axes.plot.width() - 8,
                                kTextPx + 4),
                         Qt::AlignRight | Qt::AlignBottom,
                         chartText(QT_TRANSLATE_NOOP("velmora::SustainedChart", "%1 warning %2 °C"))
                             .arg(QString::fromStdString(outcome.sensors[i].label))
                             .arg(std::lround(warning)));
    }
}

// A size in GiB with two decimals as the text summary gives it: rounded as
// printf rounds (0.125 is "0.12", where QString::number says "0.13"), with a point.
QString gibText(double gib)
{
    char text[32];
    // std::to_chars ignores the locale, so the decimal sign stays a point in every language. A
    // number too long for the buffer gives an empty text.
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, gib, std::chars_format::fixed, 2);
    return error == std::errc() ? QString::fromLatin1(text, end - text) : QString();
}

void drawCacheEnd(QPainter& painter, const Axes& axes, const SustainedRunOutcome& outcome,
                  QColor colour)
{
    const WriteCacheFindings& f = outcome.findings;
    painter.setPen(colour);
    // Without a cache end only a note is drawn. It tells a run too short to judge from one that
    // was long enough and showed no end.
    if (!f.cacheEndInterval) {
        const QString text =
            f.tooFewIntervals
                ? chartText(QT_TRANSLATE_NOOP("velmora::SustainedChart",
                                              "too short to find a cache: %1 samples"))
                      .arg(outcome.samples.size())
                : chartText(QT_TRANSLATE_NOOP("velmora::SustainedChart",
                                              "no cache exhaustion within %1 GiB"))
                      .arg(gibText(axes.maxGiB));
        painter.drawText(QRectF(axes.plot.left() + 6, axes.plot.top() + 4, axes.plot.width() - 12,
                                kTextPx + 6),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        return;
    }
    const qreal x = axes.at(gibOf(f.cacheBytes), 0).x();
    painter.setPen(QPen(colour, 1.5, Qt::DashLine));
    painter.drawLine(QPointF(x, axes.plot.top()), QPointF(x, axes.plot.bottom()));
    // The level line runs from the cache's end to the right edge, at the speed found after the
    // cache. Without such a speed it lies on the plot's bottom and the label says 0.
    const qreal y = axes.at(0, f.afterCacheMbPerSec.value_or(0)).y();
    painter.drawLine(QPointF(x, y), QPointF(axes.plot.right(), y));
    painter.setPen(colour);
    painter.drawText(QRectF(x + 4, axes.plot.top() + 4, axes.plot.right() - x - 8, kTextPx + 6),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     chartText(QT_TRANSLATE_NOOP("velmora::SustainedChart", "cache end: %1 GiB"))
                         .arg(gibText(gibOf(f.cacheBytes))));
    // Right-aligned just above the level line, away from the cache-end label at the plot's top
    // left of the same stretch.
    painter.drawText(QRectF(x + 4, y - kTextPx - 6, axes.plot.right() - x - 8, kTextPx + 4),
                     Qt::AlignRight | Qt::AlignBottom,
                     chartText(QT_TRANSLATE_NOOP("velmora::SustainedChart",
                                                 "after the cache: %1 MB/s"))
                         .arg(std::lround(f.afterCacheMbPerSec.value_or(0))));
}

void drawLegend(QPainter& painter, const Axes& axes, const SustainedRunOutcome& outcome,
                const ChartColours& colours)
{
    const qreal y = axes.plot.top() - kPlotTopPx / 2;
    qreal x =
        drawLegendEntry(painter, axes.plot.left(), y, colours.write,
                        chartText(QT_TRANSLATE_NOOP("velmora::SustainedChart", "Write")), colours);
    // Each entry starts where the one before it ended, so leaving one out closes the gap.
    if (!outcome.readSamples.empty())
        x = drawLegendEntry(painter, x, y, colours.read,
                            chartText(QT_TRANSLATE_NOOP("velmora::SustainedChart", "Read back")),
                            colours);
    // The same test that decides on the temperature axis, so the entry appears exactly when the
    // axis does.
    if (hasTemperatures(outcome))
        drawLegendEntry(painter, x, y, colours.temperature,
                        chartText(QT_TRANSLATE_NOOP("velmora::SustainedChart", "Temperature")),
                        colours);
}

}  // namespace

void paintSustainedChart(QPainter& painter, const QRectF& area, const SustainedRunOutcome& outcome,
                         const ChartColours& colours)
{
    painter.save();
    beginChart(painter, area, colours);
    const bool temperatures = hasTemperatures(outcome);
    const Axes axes = axesFor(area, outcome, temperatures);
    drawAxes(painter, axes, outcome, colours, temperatures);
    // A pixel wider than the plot on each side, so that lines running along its edges keep their
    // full width.
    painter.setClipRect(axes.plot.adjusted(-1, -1, 1, 1));
    if (temperatures) drawTemperatures(painter, axes, outcome, colours.temperature);
    // Under the curves; before a run there is nothing to find, and a timeline that is only a
    // read-back (a capacity check's kept files) has no cache to tell of.
    if (!outcome.samples.empty()) drawCacheEnd(painter, axes, outcome, colours.cacheEnd);
    // The read-back goes first, so the write's curve stays on top where the two cross.
    drawSpeeds(painter, axes, outcome.readSamples, colours.read);
    drawSpeeds(painter, axes, outcome.samples, colours.write);
    // The legend lies above the plot, where the clip would hide it.
    painter.setClipping(false);
    drawLegend(painter, axes, outcome, colours);
    painter.restore();
}

std::optional<QString> saveSustainedChart(const std::string& path,
                                          const SustainedRunOutcome& outcome, QSize size,
                                          qreal scale, bool dark)
{
    return saveChartFile(
        path, size, scale, dark, chartCaption(outcome.driveRoot, outcome.startedAt),
        [&outcome](QPainter& painter, const QRectF& area, const ChartColours& colours) {
            paintSustainedChart(painter, area, outcome, colours);
        });
}

}  // namespace velmora
