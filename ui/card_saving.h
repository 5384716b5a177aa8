// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A window's "Save Card...": asks for a PNG file's name and saves the run's
// result card there, at the window's screen's scale (200 % at least), in
// its colours; what went wrong in a box.

#include <string>

#include <QString>

class QWidget;

namespace velmora {

// The menu entry's text, "Save Card...".
QString saveCardEntryText();
void offerCardSave(QWidget* window, const std::string& runJson, bool dark);

}  // namespace velmora
