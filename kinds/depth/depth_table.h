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

// "RND4K Q32T1 Read 45.3 MB/s 11059 IOPS p99 812 µs", with " (cache not
// bypassed: REASON)" where the figures may not be the drive's.
std::string depthResultLine(const DepthTestRecord& record);

}  // namespace velmora
