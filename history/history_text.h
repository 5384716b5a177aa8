// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The history's figures as text, the same in the runner and the window: a
// figure, a change, a run's headline, a comparison's cells and its table.

#include <string>

#include "history/run_comparison.h"
#include "output/figure_text.h"

namespace velmora {

// Columns a text takes on a terminal: characters, not bytes ("µs" is two).
size_t columnsOf(const std::string& text);
// The text filled with blanks to `width` columns, or followed by one blank
// where it is as wide or wider.
std::string padded(const std::string& text, size_t width);
std::string withoutTrailingBlanks(std::string text);
// "+4.2%", "-20.0%".
std::string changeText(double change);
// The first figure of each test, "Read 123456 KB/s", at most three; a
// repeated test's with half its interval's width, "Read 123456 KB/s ±2.1%".
std::string headlineText(const RunSummary& run);
// Its tests' cache verdicts, each once: "bypassed, unverified".
std::string cacheVerdictsText(const RunSummary& run);
// A run's value in a comparison with its change against the baseline, "!"
// for a regression, "*" for a change beyond the repeats' spread, and where
// both runs have an interval "s" for a significant change (the intervals
// lie apart) or "~" for none; "-" where the run lacks the figure.
std::string comparedCellText(const ComparedFigure& figure, size_t run);
// The comparison's table: a line of the runs' labels, then a line per test
// and figure with each run's cell, in columns.
std::string comparisonTableText(const Comparison& comparison);

}  // namespace velmora
