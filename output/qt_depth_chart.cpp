// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_depth_chart.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

namespace velmora {

namespace {

// Draws two panels of horizontal bars side by side, throughput left and latency right, with one
// shared column of test names before them. paintDepthChart divides the area and writes the names,
// then calls drawPanel once per panel with a pointer to the row member to plot. Each panel scales
// to its own highest value, so bar lengths compare only within a panel. Names and bars meet
// because both sides work out the same row pitch from the same top and height.
constexpr qreal kTopPx = 22;
constexpr qreal kBottomPx = 22;
constexpr qreal kGapPx = 16;  // between the two panels

// Looks the text up when called; the callers' QT_TRANSLATE_NOOP only marks the literal for
// extraction, so its context must stay the one used here.
QString chartText(const char* text)
{
    return QCoreApplication::translate("velmora::DepthChart", text);
}

// One panel: a bar per row of the figure, its value at the bar's end, the
// grid's labels under it and its title over it.
void drawPanel(QPainter& painter, const QRectF& plot, const std::vector<DepthChartRow>& rows,
               double DepthChartRow::*figure, const QString& title, QColor colour,
               const ChartColours& colours)
{
    double highest = 0;
    for (const DepthChartRow& row : rows) highest = std::max(highest, row.*figure);
    // The longest bar takes 1 / 1.25 = 80 % of the width, leaving a fifth for its value; when
    // every figure is zero, a top of 1 keeps the divisions by it valid.
    const double top = highest > 0 ? highest * 1.25 : 1;
    const double step = niceStep(top, 4);
    // The small allowance keeps a last tick that summed rounding would push just past the top.
    for (double v = 0; v <= top + 1e-9; v += step)
        drawColumnGridLine(painter, plot, plot.left() + plot.width() * v / top, tickText(v, step),
                           colours);
    painter.setPen(colours.text);
    painter.drawText(QRectF(plot.left(), plot.top() - kTopPx, plot.width(), kTopPx - 2),
                     Qt::AlignLeft | Qt::AlignBottom, title);
    // Needs at least one row; paintDepthChart returns before this when there are none.
    const qreal pitch = plot.height() / static_cast<qreal>(rows.size());
    // A pitch of 20 gives bars of 14; a pitch of 40 would give 28 and is held to 22, with 9 left
    // above and below.
    const qreal barPx = std::min<qreal>(pitch * 0.7, 22);
    for (size_t i = 0; i < rows.size(); ++i) {
        const double value = rows[i].*figure;
        const qreal y = plot.top() + pitch * static_cast<qreal>(i) + (pitch - barPx) / 2;
        const qreal widthPx = plot.width() * value / top;
        painter.fillRect(QRectF(plot.left(), y, widthPx, barPx), colour);
        painter.setPen(colours.text);
        painter.drawText(QRectF(plot.left() + widthPx + 4, y, plot.width(), barPx),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QLocale().toString(value, 'f', value < 100 ? 1 : 0));
    }
    // Drawn last, so the base line lies over the bars' left edges.
    painter.setPen(QPen(colours.text, 1));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
}

}  // namespace

void paintDepthChart(QPainter& painter, const QRectF& area, const std::vector<DepthChartRow>& rows,
                     const ChartColours& colours)
{
    painter.save();
    beginChart(painter, area, colours);
    painter.setPen(colours.text);
    if (rows.empty()) {
        painter.drawText(area, Qt::AlignCenter,
                         chartText(QT_TRANSLATE_NOOP("velmora::DepthChart",
                                                     "No results yet: press a test or ALL.")));
        painter.restore();
        return;
    }
    // The tests' names in a column of their own, "!" after one that may not be the drive's.
    const QFontMetricsF metrics(painter.font());
    // Measured after beginChart has set the text size, and with the mark for every row, so the
    // column's width does not depend on which rows are marked.
    qreal labelsPx = 0;
    for (const DepthChartRow& row : rows)
        labelsPx = std::max(labelsPx, metrics.horizontalAdvance(row.test + QStringLiteral(" !")));
    // The names' boxes end at labelsPx + 10 from the area's left, 4 short of the plots.
    const QRectF plots = area.adjusted(labelsPx + 14, kTopPx, -8, -kBottomPx);
    const qreal panelPx = (plots.width() - kGapPx) / 2;
    const QRectF speed(plots.left(), plots.top(), panelPx, plots.height());
    const QRectF latency(plots.left() + panelPx + kGapPx, plots.top(), panelPx, plots.height());
    const qreal pitch = plots.height() / static_cast<qreal>(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString label =
            rows[i].test + (rows[i].cacheMarked ? QStringLiteral(" !") : QString());
        painter.setPen(rows[i].cacheMarked ? colours.cacheEnd : colours.text);
        painter.drawText(QRectF(area.left() + 6, plots.top() + pitch * static_cast<qreal>(i),
                                labelsPx + 4, pitch),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    drawPanel(painter, speed, rows, &DepthChartRow::mbPerSec,
              chartText(QT_TRANSLATE_NOOP("velmora::DepthChart", "MB/s")), colours.write, colours);
    drawPanel(painter, latency, rows, &DepthChartRow::p99LatencyUs,
              chartText(QT_TRANSLATE_NOOP("velmora::DepthChart", "p99 latency (µs)")),
              colours.temperature, colours);
    painter.restore();
}

}  // namespace velmora
