// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A fleet comparison as text: a block per test of each group, a row per host
// with its figures, the median, the spread and the pooled latency; and as
// CSV, a row per host and figure, for spreadsheets.

#include <string>

#include "history/fleet_comparison.h"

namespace velmora {

// Ends with "Slow hosts: A, B" or "Slow hosts: none".
std::string fleetText(const FleetComparison& fleet);

std::string fleetCsv(const FleetComparison& fleet);

}  // namespace velmora
