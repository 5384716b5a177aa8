// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Runs side by side: each test's figures, the change of each against a
// baseline, whether that change is larger than the runs of the same key
// spread among themselves, whether the two runs' 95 % intervals say it is
// significant (they lie apart), and whether it is a regression: worse by
// more than a threshold and, where both runs were repeated, significant.

#include <optional>
#include <string>
#include <vector>

#include "history/run_summary.h"

namespace velmora {

struct ComparedRun {
    std::string label;  // "#12" for a kept run, the file's name for a JSON file
    RunSummary summary;
};

struct ComparedFigure : FigureName {
    std::vector<std::optional<double>> values;  // per run; none where a run lacks it
    std::vector<std::optional<double>>
        changePercent;  // against the baseline; none for the baseline
    // How far apart the kept runs of the baseline's key lie, max - min over
    // their median, in percent; none with fewer than two such runs.
    std::optional<double> spreadPercent;
    // Further from the baseline than those kept runs lie apart (max - min).
    std::vector<bool> beyondSpread;
    // Per run, a repeated test's 95 % interval; none for a single run.
    std::vector<std::optional<ConfidenceInterval>> intervals;
    // Against the baseline, where both have an interval: whether the two lie
    // apart; none for the baseline and where either is a single run.
    std::vector<std::optional<bool>> significant;
    // Worse than the baseline by more than the threshold, and, where both
    // have an interval, significantly.
    std::vector<bool> regressed;
};

struct Comparison {
    std::vector<std::string> labels;
    size_t baseline = 0;
    double thresholdPercent = 10;
    // Per run: its comparison key or its known conditions are not the baseline's.
    std::vector<bool> otherKey;
    // Per run: it or the baseline does not say its conditions (a run kept before they were recorded).
    std::vector<bool> conditionsUnknown;
    // Per run: no figure of it has an interval, so it compares as one run.
    std::vector<bool> singleRuns;
    std::vector<ComparedFigure> figures;

    bool keysDiffer() const;
    bool anyRegressed() const;
    // Some figure of some run has an interval.
    bool anyIntervals() const;
};

// `repeats`: the kept runs with the baseline's key, for the spread (those of
// other known conditions are left out).
Comparison compareRuns(const std::vector<ComparedRun>& runs, size_t baseline,
                       double thresholdPercent, const std::vector<RunSummary>& repeats = {});

}  // namespace velmora
