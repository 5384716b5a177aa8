// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A push button that paints its own face: the click, key and mouse handling
// of a button, except Enter and Return, which it leaves to the dialog; a fixed
// size and a caption. What the face shows is the subclass's paintEvent.

#include <QAbstractButton>
#include <QString>

class QPainter;

namespace velmora {

class OwnerDrawnButton : public QAbstractButton {
    Q_OBJECT
public:
    QString caption() const { return m_caption; }

protected:
    explicit OwnerDrawnButton(QWidget* parent);

    // A null caption is stored as an empty one. Not repainted.
    void storeCaption(const QString& caption);
    // The one-pixel frame around the whole face: light top and left, dark
    // bottom and right edges; the other way round while the button is down.
    void paintBevel(QPainter& painter) const;

    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_caption;
};

}  // namespace velmora
