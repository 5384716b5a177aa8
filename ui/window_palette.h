// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Which of the windows' colour sets a desktop palette calls for, and the
// palette a window sets on itself to draw with it.

#include <QPalette>

#include "ui/dialog_tables.h"

namespace velmora {

// A palette whose windows are darker than their text.
bool isDarkPalette(const QPalette& palette);

// The light set for a light desktop palette, the dark variant for a dark one.
WindowColours windowColoursFor(const QPalette& desktop);

// What a window and its children draw with under `colours`: the desktop's
// palette as it is for the light set; under the dark variant every role a
// child draws a surface or a text with, so none is left light on light.
QPalette windowPaletteFor(const WindowColours& colours, const QPalette& desktop);

// A radio button's under `colours`, from its window's: under the dark
// variant its circle's edge and inside lighter than the window, so that an
// unchecked one stands out from it.
QPalette radioPaletteFor(const WindowColours& colours, const QPalette& window);

}  // namespace velmora
