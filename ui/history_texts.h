// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The history window's own texts (translated, in local time) around the
// figures' texts it shares with the runner, and the plain text Copy puts on
// the clipboard.

#include <string>
#include <vector>

#include <QString>

#include "history/history_text.h"
#include "history/result_store.h"
#include "history/run_comparison.h"

namespace velmora {

// The stored UTC time in local time, "2026-12-17 11:00"; as stored when it is no time.
QString localStartText(const std::string& startedAt);
QString kindText(const std::string& kind);
// The run's kind, "(stopped)" after it where it was stopped before its end.
QString runKindText(const RunSummary& run);
// A figure's test and name as the window shows them: "Read KB/s", the name
// translated, bytes in GiB.
QString figureNameText(const FigureName& figure);
// The name alone, "KB/s", "p99 µs", "GiB of cache".
QString figureLabelText(const FigureName& figure);
// Its value with the locale's separators: "123,456", "2.66" (GiB).
QString figureValueText(const FigureName& figure, double value);
// The first figure of each test, "Read 123,456 KB/s", at most three.
QString windowHeadlineText(const RunSummary& run);
// A cell of the comparison as the window shows it: the value, its change
// against the baseline and the marks of comparedCellText.
QString windowCellText(const ComparedFigure& figure, size_t run);
// The tests' cache verdicts, each once: "bypassed, unverified".
QString verdictsText(const RunSummary& run);
// "#12  2026-12-17 11:00  ann-laptop  Classic  ext4 on sda1", and what it is to the comparison.
QString comparedRunLine(const Comparison& comparison, size_t run, const RunSummary& summary);
QString marksText(const Comparison& comparison);

// What Copy puts on the clipboard: the runs listed, or the comparison.
QString listText(const std::vector<const KeptRun*>& runs);
QString comparisonText(const Comparison& comparison, const std::vector<ComparedRun>& runs);

}  // namespace velmora
