// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The box after a classic or queue-depth run: its failures and cache verdicts, the storage under the
// work directory, and what earlier runs left in the drive's root, with a
// button that removes those. The run itself is left to the dialog.

#include "engine/depth_run.h"
#include "engine/run.h"

class QWidget;

namespace velmora {

// Whether a run's end has anything to tell in the box.
bool runResultBoxNeeded(const RunOutcome& outcome);
bool runResultBoxNeeded(const DepthRunOutcome& outcome);

// Opens the box over parent, not modal; it deletes itself when closed.
void openRunResultBox(QWidget* parent, const RunOutcome& outcome);
void openRunResultBox(QWidget* parent, const DepthRunOutcome& outcome);

}  // namespace velmora
