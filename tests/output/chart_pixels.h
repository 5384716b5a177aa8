// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Reading a chart rendered into an image back, in the chart's logical units
// whatever the image's scale.

#include <cstdlib>

#include <QColor>
#include <QImage>
#include <QRectF>

namespace velmora::test {

inline bool near(QRgb pixel, QColor colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) <
           60;
}

inline QRgb at(const QImage& image, QPointF logical)
{
    return image.pixel((logical * image.devicePixelRatio()).toPoint());
}

// Pixels near `colour` in the logical rectangle.
inline int count(const QImage& image, QRectF logical, QColor colour)
{
    const qreal scale = image.devicePixelRatio();
    const QRect area =
        QRectF(logical.topLeft() * scale, logical.size() * scale).toRect() & image.rect();
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) found += near(image.pixel(x, y), colour);
    return found;
}

// Pixels far darker than the background in the logical rectangle: a line of
// one pixel in the text colour, however it falls across the device's pixels,
// but not the grid.
inline int inked(const QImage& image, QRectF logical, QColor background)
{
    const qreal scale = image.devicePixelRatio();
    const QRect area =
        QRectF(logical.topLeft() * scale, logical.size() * scale).toRect() & image.rect();
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            found += background.red() + background.green() + background.blue() - qRed(pixel) -
                         qGreen(pixel) - qBlue(pixel) >
                     200;
        }
    }
    return found;
}

}  // namespace velmora::test
