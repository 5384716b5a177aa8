// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The icon button of the top bar: a light-blue face with a 16 x 16 icon and a
// caption, framed by a bevel that flips when pressed.

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "controls/owner_drawn_button.h"

namespace velmora {

class IconButton : public OwnerDrawnButton {
    Q_OBJECT
public:
    static constexpr QRgb kFaceRgb = 0xFFC0D5FF;  // RGB(192, 213, 255)
    static constexpr int kIconPx = 16;
    static constexpr int kCaptionLeftPx = 19;  // the caption's box starts right of the icon
    static constexpr QSize kClassicSizePx{68, 24};

    explicit IconButton(QWidget* parent = nullptr);

    // Stores caption and icon without repainting; a null caption or icon draws
    // nothing. The caption is also the button's accessible name.
    void setCaptionIcon(const QString& caption, const QPixmap& icon);
    // The face, light blue unless a window's colours say otherwise; the
    // caption takes the palette's button text.
    void setFaceColor(QColor colour)
    {
        m_face = colour;
        update();
    }

    // 68 x 24, wider where the caption (a translated one) needs more room
    // beside the icon.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawFocusFrame(QPainter& painter, const QRect& face) const;

    QPixmap m_icon;
    QColor m_face{QColor::fromRgb(kFaceRgb)};
};

}  // namespace velmora
