// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/qt_picture_file.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "engine/platform/saved_file.h"

namespace velmora {

// Renders the whole picture into memory first, as SVG or PNG by the path's ending in any letter
// case, and only then hands the bytes to saveFile, so a failed encoding never reaches the path.
std::optional<QString> savePicture(const std::string& path, QSize size, qreal scale,
                                   const QString& title, const PicturePainter& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QRectF area(QPointF(0, 0), size);
    if (QByteArray::fromStdString(path).toLower().endsWith(".svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        // Declared after the generator, so it ends first and the SVG is complete in the buffer
        // before the bytes are read.
        QPainter painter(&svg);
        paint(painter, area);
    } else {
        // 400 × 300 at scale 2 gives 800 × 600 pixels; the ratio set next lets `paint` still draw
        // in 400 × 300.
        QImage image(size * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        {
            // The painter must end before the image is encoded.
            QPainter painter(&image);
            paint(painter, area);
        }
        if (!image.save(&buffer, "PNG")) return QStringLiteral("the picture could not be made");
    }
    if (const std::optional<std::string> error =
            saveFile(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
        return QString::fromStdString(*error);
    return std::nullopt;
}

}  // namespace velmora
