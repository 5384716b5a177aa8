// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A picture a window draws, saved as a file the user names: SVG for a name
// ending in ".svg", else PNG, through saveFile (a failure keeps what was
// there; a link or a file that is not a regular one is refused).

#include <functional>
#include <optional>
#include <string>

#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace velmora {

// Paints the picture into `area`, in logical pixels.
using PicturePainter = std::function<void(QPainter& painter, const QRectF& area)>;

// The picture of `size` logical pixels at `path` (its bytes as the system
// takes them), a PNG at `scale` (2: a 200 % screen), an SVG titled `title`.
// The reason when it cannot be saved.
std::optional<QString> savePicture(const std::string& path, QSize size, qreal scale,
                                   const QString& title, const PicturePainter& paint);

}  // namespace velmora
