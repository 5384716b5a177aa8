// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The box after a run of any kind: its failures and cache verdicts, the storage under the
// work directory, and what earlier runs left in the drive's root, with a
// button that removes those. The run itself is left to the dialog.

#include <vector>

#include <QStringList>

#include "engine/run/run_end.h"

class QWidget;

namespace velmora {

// Whether a run's end has anything to tell in the box.
bool runResultBoxNeeded(const RunEnd& end);

// The box's lines for a run's failures: a sentence that several tests gave
// once, after their names ("Write, Read: cache not bypassed (...)").
QStringList failureLines(const std::vector<RunFailure>& failures);

// Opens the box over parent, not modal; it deletes itself when closed.
void openRunResultBox(QWidget* parent, const RunEnd& end);

}  // namespace velmora
