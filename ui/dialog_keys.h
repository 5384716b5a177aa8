// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The dialogs' own key: Return or Enter without modifiers (Enter from the
// keypad too) is their OK, whichever control has the focus.

#include <QKeyEvent>

namespace velmora {

// Shift+F10: the keyboard's way to a context menu besides the Menu key,
// which the platform already turns into a context-menu event.
inline bool isMenuKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier;
}

inline bool isPlainEnter(const QKeyEvent& event)
{
    const bool plain = event.modifiers() == Qt::NoModifier ||
                       (event.modifiers() == Qt::KeypadModifier && event.key() == Qt::Key_Enter);
    return plain && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter);
}

}  // namespace velmora
