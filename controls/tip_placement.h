// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Where the hint window goes for a point on a screen.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace velmora {

// At the point, but kept on the screen area: a box that would run past the
// right or bottom edge is moved to end 10 pixels inside it, one above or left
// of the area starts at its edge.
QRect placeHintBox(QPoint point, QSize size, const QRect& screenArea);

}  // namespace velmora
