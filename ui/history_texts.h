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
// The tests' cache verdicts, each once: "bypassed, unverified".
QString verdictsText(const RunSummary& run);
// "#12  2026-12-17 11:00  ann-laptop  Classic  ext4 on sda1", and what it is to the comparison.
QString comparedRunLine(const Comparison& comparison, size_t run, const RunSummary& summary);
QString marksText(const Comparison& comparison);

// What Copy puts on the clipboard: the runs listed, or the comparison.
QString listText(const std::vector<const KeptRun*>& runs);
QString comparisonText(const Comparison& comparison, const std::vector<ComparedRun>& runs);

}  // namespace velmora
