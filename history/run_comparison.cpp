// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/run_comparison.h"

#include <algorithm>
#include <cmath>

#include "engine/depth/depth_run.h"

namespace velmora {

namespace {

// Compares runs figure by figure against one baseline. figureRows sets up a row for each figure
// that occurs in the runs, and compareRuns then adds one entry per run to each of the row's lists,
// so that index i means the same run in all of them. The spread comes from the separate `repeats`
// and is worked out once per row; it marks changes that lie beyond it but has no say in what
// counts as a regression. The member functions of Comparison only search the finished lists.
struct Spread {
    double range = 0;    // max - min
    double percent = 0;  // the range over the median
};

std::optional<Spread> spreadOf(const std::vector<RunSummary>& repeats,
                               const ConditionsSummary& conditions, const std::string& test,
                               const std::string& figure)
{
    std::vector<double> values;
    // A stopped run's figures are no measure of how alike full runs come out.
    for (const RunSummary& run : repeats) {
        // conditionsDiffer needs both sides known, so a repeat that does not state its conditions
        // still counts towards the spread.
        if (run.stopped || conditionsDiffer(run.conditions, conditions)) continue;
        if (const RunFigure* f = findFigure(run, test, figure)) values.push_back(f->value);
    }
    if (values.size() < 2) return std::nullopt;
    const double median = medianOf(values);
    // A percentage of a zero median has no meaning, so such a figure has no spread at all, not
    // even a range.
    if (median == 0) return std::nullopt;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    // Values of 90, 100 and 110 give a range of 20 and 20 percent. The absolute median keeps the
    // percentage from turning negative.
    return Spread{*high - *low, (*high - *low) / std::fabs(median) * 100};
}

// Every test and figure of the runs, the baseline's first.
std::vector<ComparedFigure> figureRows(const std::vector<ComparedRun>& runs, size_t baseline)
{
    // The baseline goes in front to set the order of the rows. It comes again in its own turn,
    // which adds nothing, as figureNamesOf takes each figure once.
    std::vector<const RunSummary*> summaries{&runs[baseline].summary};
    for (const ComparedRun& run : runs) summaries.push_back(&run.summary);
    std::vector<ComparedFigure> rows;
    for (const FigureName& name : figureNamesOf(summaries)) {
        ComparedFigure row;
        // Fills just the inherited name part; the per-run lists stay empty for compareRuns.
        static_cast<FigureName&>(row) = name;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

bool Comparison::keysDiffer() const
{
    // The baseline's own entry is false, since it is compared with itself, so a true one is
    // another run's.
    return std::find(otherKey.begin(), otherKey.end(), true) != otherKey.end();
}

bool Comparison::anyIntervals() const
{
    return std::find(singleRuns.begin(), singleRuns.end(), false) != singleRuns.end();
}

bool Comparison::anyRegressed() const
{
    return std::any_of(figures.begin(), figures.end(), [](const ComparedFigure& f) {
        return std::find(f.regressed.begin(), f.regressed.end(), true) != f.regressed.end();
    });
}

Comparison compareRuns(const std::vector<ComparedRun>& runs, size_t baseline,
                       double thresholdPercent, const std::vector<RunSummary>& repeats)
{
    Comparison comparison;
    comparison.baseline = baseline;
    comparison.thresholdPercent = thresholdPercent;
    // With no valid baseline the lists stay empty, and the three questions a Comparison answers
    // all come out false.
    if (runs.empty() || baseline >= runs.size()) return comparison;
    const RunSummary& base = runs[baseline].summary;
    for (const ComparedRun& run : runs) {
        comparison.labels.push_back(run.label);
        comparison.otherKey.push_back(run.summary.comparisonKey != base.comparisonKey ||
                                      conditionsDiffer(run.summary.conditions, base.conditions));
        comparison.conditionsUnknown.push_back(conditionsUnknown(run.summary.conditions,
                                                                 base.conditions));
        // none_of is true for an empty list, so a run without figures counts as a single run too.
        comparison.singleRuns.push_back(
            std::none_of(run.summary.figures.begin(), run.summary.figures.end(),
                         [](const RunFigure& f) { return f.interval.has_value(); }));
    }
    comparison.figures = figureRows(runs, baseline);
    for (ComparedFigure& row : comparison.figures) {
        const std::optional<Spread> spread =
            spreadOf(repeats, base.conditions, row.test, row.figure);
        if (spread) row.spreadPercent = spread->percent;
        // From here to the end of the row `base` is the baseline's figure, null where it lacks
        // one, and hides the summary of the same name.
        const RunFigure* base = findFigure(runs[baseline].summary, row.test, row.figure);
        for (size_t i = 0; i < runs.size(); ++i) {
            const RunFigure* f = findFigure(runs[i].summary, row.test, row.figure);
            row.values.push_back(f ? std::optional<double>(f->value) : std::nullopt);
            std::optional<double> change;
            // A fall from 200 to 150 is -25. The absolute divisor keeps a rise positive even from
            // a negative baseline, and a zero baseline gives no change.
            if (i != baseline && f && base && base->value != 0)
                change = (f->value - base->value) / std::fabs(base->value) * 100;
            row.changePercent.push_back(change);
            // Beyond the spread: further from the baseline than the repeats lie apart.
            row.beyondSpread.push_back(change && spread &&
                                       std::fabs(f->value - base->value) > spread->range);
            row.intervals.push_back(f ? f->interval : std::nullopt);
            std::optional<bool> significant;
            if (i != baseline && f && base && f->interval && base->interval)
                significant = intervalsApart(*f->interval, *base->interval);
            row.significant.push_back(significant);
            // Turns the change so that positive means worse: -25 % becomes 25 where higher is
            // better. No change counts as 0.
            const double worse = change ? (row.higherIsBetter ? -*change : *change) : 0;
            // An empty `significant` is also unequal to false, so without two intervals the
            // threshold decides alone; only intervals that do not lie apart clear a run.
            row.regressed.push_back(worse > thresholdPercent && significant != false);
        }
    }
    return comparison;
}

}  // namespace velmora
