// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "controls/icon_button.h"

#include <QPainter>

#include <algorithm>

namespace velmora {

IconButton::IconButton(QWidget* parent) : OwnerDrawnButton(parent) {}

void IconButton::setCaptionIcon(const QString& caption, const QPixmap& icon)
{
    storeCaption(caption);
    m_icon = icon;
    setAccessibleName(this->caption());  // what a screen reader says for the button
}

QSize IconButton::sizeHint() const
{
    constexpr int kCaptionMarginPx = 3;  // on either side of the caption
    const int captionPx = fontMetrics().horizontalAdvance(caption());
    return QSize(std::max(kClassicSizePx.width(),
                          kCaptionLeftPx + kCaptionMarginPx + captionPx + kCaptionMarginPx),
                 kClassicSizePx.height());
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect face = rect();
    const bool pressed = isDown();
    painter.fillRect(face, m_face);
    paintBevel(painter);

    const int shift = pressed ? 1 : 0;
    if (!m_icon.isNull()) {
        painter.drawPixmap(QRect(face.left() + 3 + shift, face.top() + 3 + shift, kIconPx, kIconPx),
                           m_icon);
    }
    // Pressed, the caption's box moves down one pixel and its right edge out one.
    const QRect captionBox(face.left() + kCaptionLeftPx, face.top() + shift,
                           face.width() - kCaptionLeftPx + shift, face.height());
    painter.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
    painter.drawText(captionBox, Qt::AlignCenter | Qt::TextSingleLine, caption());

    if (!pressed && hasFocus()) drawFocusFrame(painter, face);
}

// Dotted, two pixels inside the bevel all round, in the caption's colour so
// it shows on any face: every other pixel, starting at the corners.
void IconButton::drawFocusFrame(QPainter& painter, const QRect& face) const
{
    const QColor colour = palette().color(QPalette::Active, QPalette::ButtonText);
    const QRect frame = face.adjusted(2, 2, -2, -2);
    for (int x = frame.left(); x <= frame.right(); x += 2) {
        painter.fillRect(x, frame.top(), 1, 1, colour);
        painter.fillRect(x, frame.bottom(), 1, 1, colour);
    }
    for (int y = frame.top(); y <= frame.bottom(); y += 2) {
        painter.fillRect(frame.left(), y, 1, 1, colour);
        painter.fillRect(frame.right(), y, 1, 1, colour);
    }
}

}  // namespace velmora
