// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The look the screenshot programs draw their window in: the program's font,
// and with "dark" a dark Fusion palette, as a dark desktop gives.

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QPalette>

#include "res/fonts.h"

namespace velmora::test {

inline void applyScreenshotLook(const char* look)
{
    QApplication::setFont(gothicUiFont(9));
    if (QByteArray(look) != "dark") return;
    QApplication::setStyle(QStringLiteral("Fusion"));
    QPalette palette(QColor(53, 53, 53));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(240, 240, 240));
    palette.setColor(QPalette::Base, QColor(35, 35, 35));
    QApplication::setPalette(palette);
}

}  // namespace velmora::test
