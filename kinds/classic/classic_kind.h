// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The classic run's entry: the main window's eleven tests, what they are run
// with (the size, the copy size, the tests, the units), their figures, and
// the runner's part: the result lines and the 13-line report.

#include "kinds/run_kind.h"

namespace velmora {

const RunKind& classicKind();

// The settings the main window has lists for.
struct ClassicWindowSettings {
    const KindSetting& size;
    const KindSetting& copySize;
};
ClassicWindowSettings classicWindowSettings();

}  // namespace velmora
