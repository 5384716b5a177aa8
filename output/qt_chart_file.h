// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A chart saved as a picture file, SVG or PNG, with a line under it naming
// what was measured and when.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <QRectF>
#include <QSize>
#include <QString>

#include "output/qt_chart_frame.h"

class QPainter;

namespace velmora {

using ChartPainter = std::function<void(QPainter&, const QRectF&, const ChartColours&)>;

// "/media/ann/USB  2026-01-05 10:42": the drive, escaped, and the local time a
// run started.
QString chartCaption(const std::string& driveRoot, std::chrono::system_clock::time_point startedAt);

// `paint` draws the chart into `size` logical pixels; the caption takes a line
// under it. Saved as savePicture saves (output/qt_picture_file.h), titled
// with the caption; the reason when it cannot be saved.
std::optional<QString> saveChartFile(const std::string& path, QSize size, qreal scale, bool dark,
                                     const QString& caption, const ChartPainter& paint);

}  // namespace velmora
