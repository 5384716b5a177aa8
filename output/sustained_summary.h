// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The sustained write's summary as text, for the runner, the window's Copy
// and printing: what was written, the write cache's size or that none ran
// out, the speeds in and after it, the slowest 1 %, the consistency, the
// temperatures and throttling, the read-back, the cache verdict.

#include <string>

#include "engine/sustained/sustained_run.h"

namespace velmora {

std::string sustainedSummaryText(const SustainedRunOutcome& outcome);

}  // namespace velmora
