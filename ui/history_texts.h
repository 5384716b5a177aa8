// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The history window's texts: a kept run's line, a comparison's cells, and
// the plain text Copy puts on the clipboard, as the window shows them.

#include <string>
#include <vector>

#include <QString>

#include "history/result_store.h"
#include "history/run_comparison.h"

namespace velmora {

// "123456", "512.3", "0.87".
QString historyFigureText(double value);
// "+4.2%", "-20.0%".
QString historyPercentText(double change);
// The stored UTC time in local time, "2026-12-17 11:00"; as stored when it is no time.
QString localStartText(const std::string& startedAt);
QString kindText(const std::string& kind);
// The first figure of each test, "Read 123456 KB/s", at most three.
QString headlineText(const RunSummary& run);
// The tests' cache verdicts, each once: "bypassed, unverified".
QString verdictsText(const RunSummary& run);
// A run's value in a comparison with its change against the baseline, "!"
// for a regression and "*" for a change beyond the repeats' spread.
QString comparedCellText(const ComparedFigure& figure, size_t run);
// "#12  2026-12-17 11:00  ann-laptop  Classic  ext4 on sda1", and what it is to the comparison.
QString comparedRunLine(const Comparison& comparison, size_t run, const RunSummary& summary);
QString marksText(const Comparison& comparison);

// What Copy puts on the clipboard: the runs listed, or the comparison.
QString listText(const std::vector<const KeptRun*>& runs);
QString comparisonText(const Comparison& comparison, const std::vector<ComparedRun>& runs);

}  // namespace velmora
