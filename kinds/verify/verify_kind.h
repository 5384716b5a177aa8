// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The capacity check's entry: what it is run with (the amount, keeping the
// files, reading kept files back), its figures (the sectors of each class,
// the usable capacity, both directions' speeds), and the runner's part: the
// verdict and its lines, and the exit status its findings give.

#include "kinds/run_kind.h"

namespace velmora {

const RunKind& verifyKind();

// The settings the capacity check's window has lists for.
struct VerifyWindowSettings {
    const KindSetting& amount;
};
VerifyWindowSettings verifyWindowSettings();

}  // namespace velmora
