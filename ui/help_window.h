// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The help: the documentation installed with the program, read in a window
// of its own that follows its links.

#include <QString>

class QWidget;

namespace velmora {

// Where the documentation lies: installed beside the program's data, or the
// source tree's for a program run from its build.
QString helpDirectory();

// Opens the help window (one for the program, going with its main window)
// at `page`, a file of the documentation with an anchor, "docs/json.md".
void openHelp(QWidget* from, const QString& page);

}  // namespace velmora
