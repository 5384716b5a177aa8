// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The keys the windows of our own answer alike, and their window flags.

#include <functional>

#include <QString>
#include <Qt>

class QWidget;

namespace velmora {

// A window of our own: resizable and maximisable, beside the main window
// rather than over it.
inline constexpr Qt::WindowFlags kOwnWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

// F1 opens `helpPage` of the help; where `copy` is given, Ctrl+C copies
// what the window shows and Ctrl+W closes it, as Escape does.
void addWindowKeys(QWidget& window, const std::function<void()>& copy, const QString& helpPage);

// Shows the window beside its opener and brings it to the front; its first
// showing sized to fit the screen it is on.
void showOwnWindow(QWidget& window);

}  // namespace velmora
