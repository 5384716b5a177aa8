// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The warning box shown when a print job cannot start.

#include <memory>

#include <QCoreApplication>

class QMessageBox;
class QWidget;

namespace velmora {

// The box's text as written here; the box shows its translation.
inline constexpr const char* kStartDocErrorText =
    QT_TRANSLATE_NOOP("velmora::PrintErrorBox", "Error :StartDoc");

// The box itself: warning icon, OK button, the program's title; not shown.
std::unique_ptr<QMessageBox> makeStartDocErrorBox(QWidget* parent);

// Shows the box modally over parent.
void showStartDocError(QWidget* parent);

}  // namespace velmora
