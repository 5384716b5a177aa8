// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Names a dialog's list for screen readers.

class QComboBox;
class QString;

namespace velmora {

// The list gets its name and description. On Linux a list reads its current
// item as its name; assistive technology finds the list's label through a
// label whose buddy it is. The dialogs show none, so this one, made over the
// list in its parent, stays hidden. Call it once the list has its place.
void labelListForScreenReaders(QComboBox& list, const QString& name, const QString& description);

}  // namespace velmora
