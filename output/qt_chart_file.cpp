// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_chart_file.h"

#include <QDateTime>
#include <QPainter>

#include "engine/platform/printable_text.h"
#include "output/qt_picture_file.h"

namespace velmora {

namespace {

// The height of the caption's strip: one line of text and 10 pixels of room. saveChartFile adds it
// to the picture and paintWithCaption to the background, so the two must use the same value.
constexpr int kCaptionPx = static_cast<int>(kChartTextPx) + 10;

// The chart, then its caption right-aligned in the line under it.
void paintWithCaption(QPainter& painter, QSize size, bool dark, const QString& caption,
                      const ChartPainter& paint)
{
    const ChartColours colours = chartColours(dark);
    const QRectF whole(QPointF(0, 0), QSizeF(size.width(), size.height() + kCaptionPx));
    // Filled before the chart is painted, as it would cover it afterwards; it reaches under the
    // caption too.
    painter.fillRect(whole, colours.background);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), colours);
    QFont font = painter.font();
    // A size in pixels, unlike one in points, does not depend on the resolution of the device
    // painted on, so the text keeps fitting the strip.
    font.setPixelSize(static_cast<int>(kChartTextPx));
    painter.setFont(font);
    painter.setPen(colours.text);
    // Moving the top down by the chart's height leaves the strip alone: for a chart of 800 by 400
    // the text lies between x 8 and 792, from y 400 to 2 pixels above the bottom edge.
    painter.drawText(whole.adjusted(8, size.height(), -8, -2), Qt::AlignRight | Qt::AlignVCenter,
                     caption);
}

}  // namespace

QString chartCaption(const std::string& driveRoot, std::chrono::system_clock::time_point startedAt)
{
    // Fractions of a second are dropped, and the time is shown in the machine's local zone.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(startedAt.time_since_epoch()).count());
    return QString::fromStdString(withControlsEscaped(driveRoot)) + QStringLiteral("  ") +
           at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

std::optional<QString> saveChartFile(const std::string& path, QSize size, qreal scale, bool dark,
                                     const QString& caption, const ChartPainter& paint)
{
    // The caption adds to the height, so the chart keeps the full size asked for.
    return savePicture(path, QSize(size.width(), size.height() + kCaptionPx), scale, caption,
                       [&](QPainter& painter, const QRectF&) {
                           // Painted in the unscaled size: the scale goes to savePicture alone,
                           // and the rectangle it hands over is not used.
                           paintWithCaption(painter, size, dark, caption, paint);
                       });
}

}  // namespace velmora
