#pragma once
// The one-pixel bevel both owner-drawn buttons frame themselves with.

#include <QColor>
#include <QRect>

class QPainter;

// Raised: light top and left edge, dark bottom and right edge.
// Pressed: dark top and left edge, light bottom and right edge.
void DrawBevel(QPainter& painter, const QRect& rect, bool pressed, QColor light, QColor dark);
