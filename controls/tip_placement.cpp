// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "controls/tip_placement.h"

#include <algorithm>

namespace velmora {

namespace {

// Clamps the box to the area's left and top first, then pulls it back from the right and bottom.
constexpr int kEdgeGapPx = 10;

}  // namespace

QRect placeHintBox(QPoint point, QSize size, const QRect& screenArea)
{
    // Left plus width, since QRect::right() is one less.
    const int areaRight = screenArea.left() + screenArea.width();
    const int areaBottom = screenArea.top() + screenArea.height();

    int left = std::max(point.x(), screenArea.left());
    int top = std::max(point.y(), screenArea.top());
    // With the right edge at 1920, a 100 wide box at 1900 moves to 1810; one ending exactly at
    // 1920 stays.
    if (left + size.width() > areaRight) left = areaRight - size.width() - kEdgeGapPx;
    if (top + size.height() > areaBottom) top = areaBottom - size.height() - kEdgeGapPx;
    return QRect(QPoint(left, top), size);
}

}  // namespace velmora
