// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Reading drawn faces back: grabbing a widget and finding which digit cell sits where.

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <vector>

#include "controls/digit_strip.h"

namespace velmora::test {

inline QImage faceOf(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRgb rgb(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

// The strip cell drawn with its top-left at (x, y), or -1 when none matches;
// pixels in `skip` (cell coordinates) are not compared.
inline int cellAt(const QImage& face, int x, int y, QRect skip = {})
{
    const QImage& strip = digitStrip();
    for (int cell = 0; cell < kDigitCellCount; ++cell) {
        bool same = true;
        for (int row = 0; row < kDigitCellHeight && same; ++row) {
            for (int col = 0; col < kDigitCellWidth && same; ++col) {
                same = skip.contains(col, row) ||
                       rgb(face, x + col, y + row) == rgb(strip, cell * kDigitCellWidth + col, row);
            }
        }
        if (same) return cell;
    }
    return -1;
}

// The cells of a score button face whose first cell starts at (left, top).
inline std::vector<int> cellsAt(const QImage& face, int left, int top, int count)
{
    std::vector<int> cells;
    for (int i = 0; i < count; ++i) cells.push_back(cellAt(face, left + i * kDigitCellWidth, top));
    return cells;
}

// Shows a top-level widget and gives it the keyboard focus.
inline bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

}  // namespace velmora::test
