// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The depth profile's text: the aligned table on stdout (a row per test, a
// column group per direction: MB/s, IOPS, p99 µs) and the per-test lines on
// stderr with their cache marks.

#include <string>

#include "engine/depth/depth_run.h"

namespace velmora {

// showMix: a Mix column group too.
std::string depthTableText(const DepthRunOutcome& outcome, bool showMix);

// Under the table, a line per test with an interval or steady state:
// "RND4K Q32T1 Read: 1812 MB/s, 95% between 1790 and 1835 over 5 runs",
// "RND4K Q32T1 Read: steady at round 7 (rounds 3 to 7: ...)".
std::string depthIntervalsText(const DepthRunOutcome& outcome);
// "steady at round 7 (rounds 3 to 7: 11023 IOPS, range 4.1%, best-fit line
// +2.0%)", "not steady in 25 rounds (...)".
std::string steadyStateText(const SteadyState& steady);

// "RND4K Q32T1 Read 45.3 MB/s 11059 IOPS p99 812 µs", with " (cache not
// bypassed: REASON)" where the figures may not be the drive's.
std::string depthResultLine(const DepthTestRecord& record);

}  // namespace velmora
