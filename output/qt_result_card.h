// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A run's result card drawn with QPainter into a picture: its title and
// date, the figures' table, the kind's chart where it has one, then the
// drives, storage, link, verdicts and conditions in words.

#include <functional>

#include <QImage>
#include <QRectF>

#include "output/result_card.h"

class QPainter;

namespace velmora {

// Draws the kind's chart into the area the card gives it.
using CardChartPainter = std::function<void(QPainter& painter, const QRectF& area, bool dark)>;

// The card `kCardWidthPx` logical pixels wide, as tall as it needs, at
// `scale` (2: a 200 % screen), in dark colours or light; no chart where
// `chart` is empty.
inline constexpr int kCardWidthPx = 960;
QImage resultCardImage(const ResultCard& card, const CardChartPainter& chart, qreal scale,
                       bool dark);

}  // namespace velmora
