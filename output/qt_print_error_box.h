// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The warning box shown when a print job cannot start.

#include <memory>

class QMessageBox;
class QWidget;

namespace velmora {

inline constexpr const char* kStartDocErrorText = "Error :StartDoc";

// The box itself: warning icon, OK button, the program's title; not shown.
std::unique_ptr<QMessageBox> MakeStartDocErrorBox(QWidget* parent);

// Shows the box modally over parent.
void ShowStartDocError(QWidget* parent);

}  // namespace velmora
