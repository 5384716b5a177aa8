// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "controls/owner_drawn_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace velmora {

namespace {

// Fills the axis-aligned run from `from` towards `to`, leaving out `to` itself,
// the way a pen moved from point to point draws a polyline.
void run(QPainter& painter, QPoint from, QPoint to, QColor colour)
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

OwnerDrawnButton::OwnerDrawnButton(QWidget* parent) : QAbstractButton(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OwnerDrawnButton::storeCaption(const QString& caption)
{
    m_caption = caption.isNull() ? QString(QLatin1String("")) : caption;
}

void OwnerDrawnButton::paintBevel(QPainter& painter) const
{
    const QColor light = palette().color(QPalette::Active, QPalette::Light);
    const QColor dark = palette().color(QPalette::Active, QPalette::Dark);
    const QRect face = rect();
    const int l = face.left();
    const int t = face.top();
    const int r = face.left() + face.width();  // exclusive
    const int b = face.top() + face.height();  // exclusive
    if (isDown()) {
        run(painter, {r - 1, t}, {r - 1, b - 1}, light);
        run(painter, {r - 1, b - 1}, {l, b - 1}, light);
        run(painter, {l, b - 1}, {l, t}, dark);
        run(painter, {l, t}, {r, t}, dark);
    } else {
        run(painter, {r - 1, t}, {l, t}, light);
        run(painter, {l, t}, {l, b - 1}, light);
        run(painter, {l, b - 1}, {r - 1, b - 1}, dark);
        run(painter, {r - 1, b - 1}, {r - 1, t}, dark);
    }
}

// Enter and Return belong to the dialog (they accept it), never to the focused
// button, whatever the platform theme's button keys are.
void OwnerDrawnButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace velmora
