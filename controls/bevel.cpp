#include "controls/bevel.h"

#include <QPainter>
#include <algorithm>

namespace {

// Fills the axis-aligned run from `from` towards `to`, leaving out `to` itself,
// the way a pen moved from point to point draws a polyline.
void Run(QPainter& painter, QPoint from, QPoint to, QColor colour)
{
    if (from == to) return;
    const int stepX = (to.x() > from.x()) - (to.x() < from.x());
    const int stepY = (to.y() > from.y()) - (to.y() < from.y());
    const QPoint last = to - QPoint(stepX, stepY);
    const QPoint topLeft(std::min(from.x(), last.x()), std::min(from.y(), last.y()));
    const QPoint bottomRight(std::max(from.x(), last.x()), std::max(from.y(), last.y()));
    painter.fillRect(QRect(topLeft, bottomRight), colour);
}

}  // namespace

void DrawBevel(QPainter& painter, const QRect& rect, bool pressed, QColor light, QColor dark)
{
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.left() + rect.width();   // exclusive
    const int b = rect.top() + rect.height();   // exclusive
    if (pressed) {
        Run(painter, {r - 1, t}, {r - 1, b - 1}, light);
        Run(painter, {r - 1, b - 1}, {l, b - 1}, light);
        Run(painter, {l, b - 1}, {l, t}, dark);
        Run(painter, {l, t}, {r, t}, dark);
    } else {
        Run(painter, {r - 1, t}, {l, t}, light);
        Run(painter, {l, t}, {l, b - 1}, light);
        Run(painter, {l, b - 1}, {r - 1, b - 1}, dark);
        Run(painter, {r - 1, b - 1}, {r - 1, t}, dark);
    }
}
