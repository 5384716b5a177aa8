// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_chart_file.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "engine/platform/printable_text.h"
#include "engine/platform/saved_file.h"

namespace velmora {

namespace {

constexpr int kCaptionPx = static_cast<int>(kChartTextPx) + 10;

// The chart, then its caption right-aligned in the line under it.
void paintWithCaption(QPainter& painter, QSize size, bool dark, const QString& caption,
                      const ChartPainter& paint)
{
    const ChartColours colours = chartColours(dark);
    const QRectF whole(QPointF(0, 0), QSizeF(size.width(), size.height() + kCaptionPx));
    painter.fillRect(whole, colours.background);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), colours);
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(kChartTextPx));
    painter.setFont(font);
    painter.setPen(colours.text);
    painter.drawText(whole.adjusted(8, size.height(), -8, -2), Qt::AlignRight | Qt::AlignVCenter,
                     caption);
}

}  // namespace

QString chartCaption(const std::string& driveRoot, std::chrono::system_clock::time_point startedAt)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(startedAt.time_since_epoch()).count());
    return QString::fromStdString(withControlsEscaped(driveRoot)) + QStringLiteral("  ") +
           at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

std::optional<QString> saveChartFile(const std::string& path, QSize size, qreal scale, bool dark,
                                     const QString& caption, const ChartPainter& paint)
{
    const QSize whole(size.width(), size.height() + kCaptionPx);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (QByteArray::fromStdString(path).toLower().endsWith(".svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(whole);
        svg.setViewBox(QRect(QPoint(0, 0), whole));
        svg.setTitle(caption);
        QPainter painter(&svg);
        paintWithCaption(painter, size, dark, caption, paint);
    } else {
        QImage image(whole * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        {
            QPainter painter(&image);
            paintWithCaption(painter, size, dark, caption, paint);
        }
        if (!image.save(&buffer, "PNG")) return QStringLiteral("the picture could not be made");
    }
    if (const std::optional<std::string> error =
            saveFile(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
        return QString::fromStdString(*error);
    return std::nullopt;
}

}  // namespace velmora
