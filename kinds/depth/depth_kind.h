// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The queue-depth run's entry: the tests of the depth table, what they are
// run with (the size, the time, the warm-up, the tests, the mix, the runs),
// their figures, and the runner's part: the result lines and the table.

#include "kinds/run_kind.h"

namespace velmora {

const RunKind& depthKind();

// The settings the queue-depth window has lists for.
struct DepthWindowSettings {
    const KindSetting& size;
    const KindSetting& seconds;
    const KindSetting& mix;
    const KindSetting& runs;
};
DepthWindowSettings depthWindowSettings();

}  // namespace velmora
