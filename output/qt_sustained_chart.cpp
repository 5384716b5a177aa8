// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_sustained_chart.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>

namespace velmora {

namespace {

constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
constexpr qreal kTextPx = 11;
constexpr qreal kLeftPx = 64;
constexpr qreal kRightPx = 24;         // without a temperature axis
constexpr qreal kRightAxisPx = 52;     // with one
constexpr qreal kTopPx = 34;
constexpr qreal kBottomPx = 40;

// A tick step of 1, 2 or 5 × 10^k giving about `ticks` steps over `range`.
double niceStep(double range, int ticks)
{
    if (!(range > 0)) return 1;
    const double rough = range / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) return factor * power;
    }
    return 10 * power;
}

QString number(double value, double step)
{
    const int decimals = step >= 1 ? 0 : std::min(3, static_cast<int>(std::ceil(-std::log10(step))));
    return QString::number(value, 'f', decimals);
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
        return {plot.left() + plot.width() * gib / maxGiB, plot.bottom() - plot.height() * mbPerSec / maxMbPerSec};
    }
    qreal yOfCelsius(double celsius) const
    {
        return plot.bottom() - plot.height() * (celsius - minCelsius) / (maxCelsius - minCelsius);
    }
};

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
    axes.plot = area.adjusted(kLeftPx, kTopPx, -(temperatures ? kRightAxisPx : kRightPx), -kBottomPx);
    for (const auto* samples : {&outcome.samples, &outcome.readSamples}) {
        for (const SustainedSample& s : *samples) {
            axes.maxGiB = std::max(axes.maxGiB, s.bytesWritten / kGiB);
            axes.maxMbPerSec = std::max(axes.maxMbPerSec, s.mbPerSec);
        }
    }
    if (!outcome.samples.empty()) axes.maxGiB = std::max(outcome.samples.back().bytesWritten / kGiB, 1e-3);
    axes.maxMbPerSec *= 1.1;
    if (temperatures) {
        double low = 1e9;
        double high = -1e9;
        for (const SustainedSample& s : outcome.samples) {
            for (size_t i = 0; i < outcome.sensors.size(); ++i) {
                if (std::isnan(s.celsius[i])) continue;
                low = std::min(low, s.celsius[i]);
                high = std::max(high, s.celsius[i]);
            }
        }
        for (const DriveSensor& sensor : outcome.sensors)
            if (!std::isnan(sensor.warningCelsius)) high = std::max(high, sensor.warningCelsius);
        axes.minCelsius = std::floor((low - 5) / 10) * 10;
        axes.maxCelsius = std::ceil((high + 5) / 10) * 10;
    }
    return axes;
}

void drawAxes(QPainter& painter, const Axes& axes, const SustainedRunOutcome& outcome, const ChartColours& colours,
              bool temperatures)
{
    const QRectF& plot = axes.plot;
    painter.setPen(QPen(colours.grid, 1));
    const double yStep = niceStep(axes.maxMbPerSec, 5);
    for (double v = 0; v <= axes.maxMbPerSec + 1e-9; v += yStep) {
        const qreal y = axes.at(0, v).y();
        painter.setPen(QPen(colours.grid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(colours.text);
        painter.drawText(QRectF(0, y - kTextPx, kLeftPx - 6, 2 * kTextPx), Qt::AlignRight | Qt::AlignVCenter,
                         number(v, yStep));
    }
    const double xStep = niceStep(axes.maxGiB, 8);
    for (double g = 0; g <= axes.maxGiB + 1e-9; g += xStep) {
        const qreal x = axes.at(g, 0).x();
        painter.setPen(QPen(colours.grid, 1));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(colours.text);
        painter.drawText(QRectF(x - 40, plot.bottom() + 2, 80, kTextPx + 4), Qt::AlignHCenter | Qt::AlignTop,
                         number(g, xStep));
    }
    painter.setPen(QPen(colours.text, 1));
    painter.drawRect(plot);
    const double seconds = outcome.samples.empty() ? 0 : outcome.samples.back().endMs / 1000.0;
    painter.drawText(QRectF(plot.left(), plot.bottom() + kTextPx + 6, plot.width(), kTextPx + 6), Qt::AlignHCenter,
                     QStringLiteral("GiB written (in %1 s)").arg(std::lround(seconds)));
    painter.drawText(QRectF(4, 4, 200, kTextPx + 6), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MB/s"));
    if (!temperatures) return;
    const double cStep = niceStep(axes.maxCelsius - axes.minCelsius, 5);
    for (double c = axes.minCelsius; c <= axes.maxCelsius + 1e-9; c += cStep) {
        painter.drawText(QRectF(plot.right() + 4, axes.yOfCelsius(c) - kTextPx, kRightAxisPx - 6, 2 * kTextPx),
                         Qt::AlignLeft | Qt::AlignVCenter, number(c, cStep));
    }
    painter.setPen(colours.temperature);
    painter.drawText(QRectF(plot.right() - 100, 4, 100 + kRightAxisPx - 4, kTextPx + 6), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("°C"));
}

// A step per interval: flat at the interval's speed from where it began to where it ended.
void drawSpeeds(QPainter& painter, const Axes& axes, const std::vector<SustainedSample>& samples, QColor colour)
{
    if (samples.empty()) return;
    QPainterPath path;
    double from = 0;
    path.moveTo(axes.at(0, samples.front().mbPerSec));
    for (const SustainedSample& s : samples) {
        const double to = s.bytesWritten / kGiB;
        path.lineTo(axes.at(from, s.mbPerSec));
        path.lineTo(axes.at(to, s.mbPerSec));
        from = to;
    }
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void drawTemperatures(QPainter& painter, const Axes& axes, const SustainedRunOutcome& outcome, QColor colour)
{
    for (size_t i = 0; i < outcome.sensors.size(); ++i) {
        QPainterPath path;
        bool drawing = false;
        for (const SustainedSample& s : outcome.samples) {
            if (std::isnan(s.celsius[i])) {
                drawing = false;
                continue;
            }
            const QPointF point(axes.at(s.bytesWritten / kGiB, 0).x(), axes.yOfCelsius(s.celsius[i]));
            drawing ? path.lineTo(point) : path.moveTo(point);
            drawing = true;
        }
        painter.setPen(QPen(colour, 1, i == 0 ? Qt::SolidLine : Qt::DashLine));
        painter.drawPath(path);
        const double warning = outcome.sensors[i].warningCelsius;
        if (std::isnan(warning)) continue;
        const qreal y = axes.yOfCelsius(warning);
        painter.setPen(QPen(colour, 1, Qt::DotLine));
        painter.drawLine(QPointF(axes.plot.left(), y), QPointF(axes.plot.right(), y));
        painter.drawText(QRectF(axes.plot.left() + 4, y - kTextPx - 4, axes.plot.width() - 8, kTextPx + 4),
                         Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("%1 warning %2 °C").arg(QString::fromStdString(outcome.sensors[i].label))
                             .arg(std::lround(warning)));
    }
}

void drawCacheEnd(QPainter& painter, const Axes& axes, const SustainedRunOutcome& outcome, QColor colour)
{
    const WriteCacheFindings& f = outcome.findings;
    painter.setPen(colour);
    if (!f.cacheEndInterval) {
        painter.drawText(QRectF(axes.plot.left() + 6, axes.plot.top() + 4, axes.plot.width() - 12, kTextPx + 6),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("no cache exhaustion within %1 GiB").arg(axes.maxGiB, 0, 'f', 2));
        return;
    }
    const qreal x = axes.at(f.cacheBytes / kGiB, 0).x();
    painter.setPen(QPen(colour, 1.5, Qt::DashLine));
    painter.drawLine(QPointF(x, axes.plot.top()), QPointF(x, axes.plot.bottom()));
    const qreal y = axes.at(0, f.afterCacheMbPerSec.value_or(0)).y();
    painter.drawLine(QPointF(x, y), QPointF(axes.plot.right(), y));
    painter.setPen(colour);
    painter.drawText(QRectF(x + 4, axes.plot.top() + 4, axes.plot.right() - x - 8, kTextPx + 6),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("cache end: %1 GiB").arg(f.cacheBytes / kGiB, 0, 'f', 2));
    painter.drawText(QRectF(x + 4, y - kTextPx - 6, axes.plot.right() - x - 8, kTextPx + 4),
                     Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("after the cache: %1 MB/s").arg(std::lround(f.afterCacheMbPerSec.value_or(0))));
}

void drawLegend(QPainter& painter, const Axes& axes, const SustainedRunOutcome& outcome, const ChartColours& colours)
{
    qreal x = axes.plot.left();
    const auto entry = [&](QColor colour, const QString& text) {
        const qreal y = kTopPx / 2;
        painter.setPen(QPen(colour, 2));
        painter.drawLine(QPointF(x, y), QPointF(x + 16, y));
        painter.setPen(colours.text);
        const qreal width = painter.fontMetrics().horizontalAdvance(text);
        painter.drawText(QRectF(x + 20, y - kTextPx, width + 2, 2 * kTextPx), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += 20 + width + 14;
    };
    entry(colours.write, QStringLiteral("Write"));
    if (!outcome.readSamples.empty()) entry(colours.read, QStringLiteral("Read back"));
    if (hasTemperatures(outcome)) entry(colours.temperature, QStringLiteral("Temperature"));
}

}  // namespace

ChartColours chartColours(bool dark)
{
    if (dark) {
        return {QColor(40, 40, 40), QColor(235, 235, 235), QColor(75, 75, 75), QColor(110, 170, 255),
                QColor(120, 220, 140), QColor(255, 120, 200), QColor(245, 200, 80)};
    }
    return {QColor(255, 255, 255), QColor(20, 20, 20), QColor(222, 222, 222), QColor(0, 90, 200),
            QColor(20, 140, 60), QColor(200, 30, 130), QColor(150, 110, 0)};
}

void paintSustainedChart(QPainter& painter, const QRectF& area, const SustainedRunOutcome& outcome,
                         const ChartColours& colours)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(kTextPx));
    painter.setFont(font);
    painter.fillRect(area, colours.background);
    const bool temperatures = hasTemperatures(outcome);
    const Axes axes = axesFor(area, outcome, temperatures);
    drawAxes(painter, axes, outcome, colours, temperatures);
    painter.setClipRect(axes.plot.adjusted(-1, -1, 1, 1));
    if (temperatures) drawTemperatures(painter, axes, outcome, colours.temperature);
    drawCacheEnd(painter, axes, outcome, colours.cacheEnd);  // under the curves
    drawSpeeds(painter, axes, outcome.readSamples, colours.read);
    drawSpeeds(painter, axes, outcome.samples, colours.write);
    painter.setClipping(false);
    drawLegend(painter, axes, outcome, colours);
    painter.restore();
}

std::optional<QString> saveSustainedChart(const QString& path, const SustainedRunOutcome& outcome, QSize size,
                                          qreal scale, bool dark)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Sustained write"));
        QPainter painter(&svg);
        paintSustainedChart(painter, QRectF(QPointF(0, 0), size), outcome, chartColours(dark));
    } else {
        QImage image(size * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        {
            QPainter painter(&image);
            paintSustainedChart(painter, QRectF(QPointF(0, 0), size), outcome, chartColours(dark));
        }
        if (!image.save(&buffer, "PNG")) return QStringLiteral("the picture could not be made");
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return file.errorString();
    return std::nullopt;
}

}  // namespace velmora
