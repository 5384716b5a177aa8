// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_chart_frame.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

namespace velmora {

// Supplies the parts that the history and sustained charts draw with: a palette, axis steps, tick
// labels, grid lines, a frame and legend entries. A chart calls beginChart first, since the later
// text rectangles are sized for the font it sets. Each drawing helper sets its own pen and leaves
// the text colour in place, which callers rely on for text they draw next.
ChartColours chartColours(bool dark)
{
    if (dark) {
        return {QColor(40, 40, 40),    QColor(235, 235, 235), QColor(75, 75, 75),
                QColor(110, 170, 255), QColor(120, 220, 140), QColor(255, 120, 200),
                QColor(245, 200, 80)};
    }
    return {QColor(255, 255, 255), QColor(20, 20, 20),   QColor(222, 222, 222), QColor(0, 90, 200),
            QColor(20, 140, 60),   QColor(200, 30, 130), QColor(150, 110, 0)};
}

double niceStep(double range, int ticks)
{
    // The negated test also catches NaN. The step returned is then 1, so log10 gets no zero or
    // negative value and a loop adding the step still moves on.
    if (!(range > 0)) return 1;
    const double rough = range / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // A range of 110 in 5 ticks gives rough 22 and power 10: 10 and 20 are too small, so 50 is
    // taken. With rough 90 even 50 falls short, and the line after the loop gives 100.
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) return factor * power;
    }
    return 10 * power;
}

QString tickText(double value, double step)
{
    // A step of 0.5 gives ceil(0.30) = 1 decimal and 0.02 gives ceil(1.70) = 2; smaller steps stop
    // at 3.
    const int decimals =
        step >= 1 ? 0 : std::min(3, static_cast<int>(std::ceil(-std::log10(step))));
    return QString::number(value, 'f', decimals);
}

void beginChart(QPainter& painter, const QRectF& area, const ChartColours& colours)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(kChartTextPx));
    painter.setFont(font);
    painter.fillRect(area, colours.background);
}

void drawValueGridLine(QPainter& painter, const QRectF& plot, qreal y, const QString& label,
                       qreal labelLeft, qreal labelWidth, const ChartColours& colours)
{
    painter.setPen(QPen(colours.grid, 1));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(colours.text);
    // Two text heights centred on y, so the vertical centring puts the label level with its line.
    painter.drawText(QRectF(labelLeft, y - kChartTextPx, labelWidth, 2 * kChartTextPx),
                     Qt::AlignRight | Qt::AlignVCenter, label);
}

void drawColumnGridLine(QPainter& painter, const QRectF& plot, qreal x, const QString& label,
                        const ChartColours& colours)
{
    painter.setPen(QPen(colours.grid, 1));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(colours.text);
    painter.drawText(QRectF(x - 40, plot.bottom() + 2, 80, kChartTextPx + 4),
                     Qt::AlignHCenter | Qt::AlignTop, label);
}

void drawPlotFrame(QPainter& painter, const QRectF& plot, const QString& title,
                   const ChartColours& colours)
{
    painter.setPen(QPen(colours.text, 1));
    painter.drawRect(plot);
    painter.drawText(QRectF(plot.left(), plot.bottom() + kChartTextPx + 6, plot.width(),
                            kChartTextPx + 6),
                     Qt::AlignHCenter, title);
}

qreal drawLegendEntry(QPainter& painter, qreal x, qreal y, QColor colour, const QString& text,
                      const ChartColours& colours)
{
    painter.setPen(QPen(colour, 2));
    painter.drawLine(QPointF(x, y), QPointF(x + 16, y));
    painter.setPen(colours.text);
    const qreal width = painter.fontMetrics().horizontalAdvance(text);
    painter.drawText(QRectF(x + 20, y - kChartTextPx, width + 2, 2 * kChartTextPx),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    // Line of 16, gap of 4, the text, then 14 before the next entry.
    return x + 20 + width + 14;
}

}  // namespace velmora
