// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The sustained write's entry: what it is run with (the amount, the time
// limit, the interval, the read-back, the picture), its figures, and the
// runner's part: the summary and the picture.

#include "kinds/run_kind.h"

namespace velmora {

const RunKind& sustainedKind();

// The settings the sustained write's window has lists for.
struct SustainedWindowSettings {
    const KindSetting& amount;
    const KindSetting& limit;
};
SustainedWindowSettings sustainedWindowSettings();

}  // namespace velmora
