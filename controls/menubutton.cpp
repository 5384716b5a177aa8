#include "controls/menubutton.h"

#include <QKeyEvent>
#include <QPainter>

#include "controls/bevel.h"

CMenuButton::CMenuButton(QWidget* parent) : QAbstractButton(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CMenuButton::SetCaptionIcon(const QString& caption, const QPixmap& icon)
{
    m_caption = caption.isNull() ? QString(QLatin1String("")) : caption;
    m_icon = icon;
    setAccessibleName(m_caption);  // what a screen reader says for the button
}

QSize CMenuButton::sizeHint() const
{
    return QSize(68, 24);
}

void CMenuButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect face = rect();
    const bool pressed = isDown();
    painter.fillRect(face, QColor::fromRgb(kFaceRgb));
    DrawBevel(painter, face, pressed, palette().color(QPalette::Active, QPalette::Light),
              palette().color(QPalette::Active, QPalette::Dark));

    const int shift = pressed ? 1 : 0;
    if (!m_icon.isNull()) {
        painter.drawPixmap(QRect(face.left() + 3 + shift, face.top() + 3 + shift, kIconPx, kIconPx), m_icon);
    }
    // Pressed, the caption's box moves down one pixel and its right edge out one.
    const QRect captionBox(face.left() + 19, face.top() + shift, face.width() - 19 + shift, face.height());
    painter.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
    painter.drawText(captionBox, Qt::AlignCenter | Qt::TextSingleLine, m_caption);

    if (!pressed && hasFocus()) DrawFocusUnderline(painter, face);
}

// Dotted, from x = R - 7 leftwards, ending just before x = L + 24, on row B - 3.
void CMenuButton::DrawFocusUnderline(QPainter& painter, const QRect& face) const
{
    const QColor colour = palette().color(QPalette::Active, QPalette::Shadow);
    const int right = face.left() + face.width();
    const int bottom = face.top() + face.height();
    const int y = bottom - 3;
    for (int x = right - 7; x > face.left() + 24; x -= 2) painter.fillRect(x, y, 1, 1, colour);
}

// Enter and Return belong to the dialog (they accept it), never to the focused
// button, whatever the platform theme's button keys are.
void CMenuButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
