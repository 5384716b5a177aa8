// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The Japanese Gothic faces the program draws its text with.

#include <QFont>

class QPaintDevice;

namespace velmora {

// Proportional Gothic, for the window, the buttons and the hint window.
QFont gothicUiFont(int pointSize);

// Fixed-pitch Gothic, for text laid out in columns.
QFont gothicFixedFont();

// Qt sizes a font by its em; a cell (ascent + descent) is larger than the em
// for the Gothic faces. The font at the largest em in whole pixels whose cell
// on the device (the screen when none) still fits cellHeightPx, so lines never
// overlap.
QFont fontOfCellHeight(QFont font, int cellHeightPx, const QPaintDevice* device = nullptr);

}  // namespace velmora
