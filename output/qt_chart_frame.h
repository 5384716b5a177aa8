// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What the charts share: their colours in either palette, the text size,
// tick steps and their labels, grid lines with their labels, the plot's frame
// and a legend entry. Everything in the painter's logical units.

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace velmora {

struct ChartColours {
    QColor background;
    QColor text;
    QColor grid;
    QColor write;  // the sustained write; a history chart's values
    QColor read;
    QColor temperature;
    QColor cacheEnd;  // its mark, and the speed after it; a history chart's picked runs
};

// Dark text on white, or light text on a dark grey.
ChartColours chartColours(bool dark);

inline constexpr qreal kChartTextPx = 11;
// The room about a chart's plot: its value labels left, its legend over it,
// its column labels and title under it.
inline constexpr qreal kPlotLeftPx = 64;
inline constexpr qreal kPlotRightPx = 24;
inline constexpr qreal kPlotTopPx = 34;
inline constexpr qreal kPlotBottomPx = 40;

// A tick step of 1, 2 or 5 × 10^k giving about `ticks` steps over `range`.
double niceStep(double range, int ticks);
// A tick's label with as many decimals as the step needs.
QString tickText(double value, double step);

// Antialiased, text of kChartTextPx, `area` filled with the background.
void beginChart(QPainter& painter, const QRectF& area, const ChartColours& colours);

// A grid line across the plot at `y`, its label right-aligned in the column
// from `labelLeft`, `labelWidth` wide.
void drawValueGridLine(QPainter& painter, const QRectF& plot, qreal y, const QString& label,
                       qreal labelLeft, qreal labelWidth, const ChartColours& colours);
// A grid line down the plot at `x`, its label centred under the plot.
void drawColumnGridLine(QPainter& painter, const QRectF& plot, qreal x, const QString& label,
                        const ChartColours& colours);
// The plot's frame and the title under it, in the text colour.
void drawPlotFrame(QPainter& painter, const QRectF& plot, const QString& title,
                   const ChartColours& colours);
// A short line of `colour` at (x, y) with `text` after it; where the next entry goes.
qreal drawLegendEntry(QPainter& painter, qreal x, qreal y, QColor colour, const QString& text,
                      const ChartColours& colours);

}  // namespace velmora
