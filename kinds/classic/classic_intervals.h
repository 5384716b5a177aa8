// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A repeated classic test's figures with their intervals: KB/s, and a copy
// test's operations per minute, from the runs its record keeps.

#include <vector>

#include "engine/classic/classic_run.h"
#include "output/json/interval_json.h"
#include "output/report.h"

namespace velmora {

// Each figure's value in each of the test's runs, as its JSON names the figure.
std::vector<FigureRuns> classicFigureRuns(const TestRecord& record);

// The figures of the repeated tests among `records` with their intervals, in
// the order given, for the lines after the report.
std::vector<ReportInterval> classicIntervals(const std::vector<const TestRecord*>& records);

}  // namespace velmora
