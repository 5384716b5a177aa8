// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/fleet_comparison.h"

#include <algorithm>
#include <cmath>

#include "engine/depth/depth_run.h"

namespace velmora {

namespace {

// Every test and figure of the group's runs, in the order they first appear.
std::vector<FleetFigure> figureRows(const std::vector<FleetRun>& runs,
                                    const std::vector<size_t>& group)
{
    // The pointers refer into `runs`, so no summary is copied and `runs` must stay unchanged while
    // they are used.
    std::vector<const RunSummary*> summaries;
    summaries.reserve(group.size());
    for (const size_t i : group) summaries.push_back(&runs[i].summary);
    std::vector<FleetFigure> rows;
    for (const FigureName& name : figureNamesOf(summaries)) {
        FleetFigure row;
        // Assigns the inherited naming part alone; the values and statistics keep their defaults
        // until fillFigure.
        static_cast<FigureName&>(row) = name;
        rows.push_back(row);
    }
    return rows;
}

// Two passes: the first collects the values and the median they give, the second judges each run
// against that median. The per-run vectors get one entry per member of `group`, in its order, so
// index j means group.runs[j] in all of them.
void fillFigure(FleetFigure& row, const std::vector<FleetRun>& runs,
                const std::vector<size_t>& group, double thresholdPercent)
{
    std::vector<double> present;
    for (const size_t i : group) {
        const RunFigure* f = findFigure(runs[i].summary, row.test, row.figure);
        // A run without the figure still gets an empty entry, which keeps the indices aligned;
        // `present` holds just the real values, so gaps don't pull the median down.
        row.values.push_back(f ? std::optional<double>(f->value) : std::nullopt);
        row.intervals.push_back(f ? f->interval : std::nullopt);
        if (f) present.push_back(f->value);
    }
    // minmax_element gives the end iterator for an empty range, which must not be dereferenced.
    if (present.empty()) return;
    row.median = medianOf(present);
    const auto [low, high] = std::minmax_element(present.begin(), present.end());
    row.minimum = *low;
    row.maximum = *high;
    // Values 90, 100 and 120 have the median 100 and a spread of 30 %. A median of 0 leaves the
    // spread empty instead of dividing by it.
    if (row.median != 0)
        row.spreadPercent = (row.maximum - row.minimum) / std::fabs(row.median) * 100;
    for (size_t j = 0; j < row.values.size(); ++j) {
        const std::optional<double>& value = row.values[j];
        std::optional<bool> significant;
        // A median equal to either bound counts as inside. With the median 100, an interval of 90
        // to 98 is significant and one of 95 to 100 is not.
        if (const std::optional<ConfidenceInterval>& interval = row.intervals[j])
            significant = row.median < interval->low || row.median > interval->high;
        row.significant.push_back(significant);
        bool worse = false;
        // The sign is turned so that a positive number means worse. At a threshold of 10 and a
        // median of 200, a value of 170 is a change of -15 %: worse where higher is better, an
        // improvement where lower is. A change of exactly the threshold does not count.
        if (value && row.median != 0) {
            const double change = (*value - row.median) / std::fabs(row.median) * 100;
            worse = (row.higherIsBetter ? -change : change) > thresholdPercent;
        }
        // An empty optional compares unequal to false, so a run without an interval is flagged by
        // the threshold alone.
        row.flagged.push_back(worse && significant != false);
    }
}

// Makes one row per test for which some run of the group kept a histogram, in order of first
// appearance.
std::vector<PooledLatency> pooledRows(const std::vector<FleetRun>& runs,
                                      const std::vector<size_t>& group)
{
    std::vector<PooledLatency> rows;
    for (const size_t i : group) {
        for (const RunFigure& f : runs[i].summary.figures) {
            const bool known =
                std::any_of(rows.begin(), rows.end(),
                            [&f](const PooledLatency& row) { return row.test == f.test; });
            // A run without a histogram doesn't rule the test out: a later run that has one still
            // starts the row.
            if (known || !runs[i].latency.count(f.test)) continue;
            std::vector<const LatencyHistogram*> histograms;
            // Searches the whole group again, since the other runs' histograms belong in the same
            // row.
            for (const size_t j : group)
                if (const auto it = runs[j].latency.find(f.test); it != runs[j].latency.end())
                    histograms.push_back(&it->second);
            PooledLatency pooled = pooledLatency(histograms);
            pooled.test = f.test;
            pooled.caption = f.caption;
            rows.push_back(pooled);
        }
    }
    return rows;
}

}  // namespace

// Flags are stored per position in a group, so group.runs[j] translates them back to the run's
// index. Marking by index first lists a run once however many of its figures are flagged.
std::vector<std::string> FleetComparison::slowHosts() const
{
    std::vector<bool> slow(names.size(), false);
    for (const FleetGroup& group : groups)
        for (const FleetFigure& f : group.figures)
            for (size_t j = 0; j < f.flagged.size(); ++j)
                if (f.flagged[j]) slow[group.runs[j]] = true;
    std::vector<std::string> hosts;
    for (size_t i = 0; i < names.size(); ++i)
        if (slow[i]) hosts.push_back(names[i]);
    return hosts;
}

PooledLatency pooledLatency(const std::vector<const LatencyHistogram*>& histograms)
{
    LatencyHistogram all;
    // Merging before taking percentiles weights a run by its transfers: one with 10000 counts for
    // more than one with 10.
    for (const LatencyHistogram* h : histograms) all.merge(*h);
    PooledLatency pooled;
    pooled.runs = histograms.size();
    pooled.transfers = all.count();
    pooled.p50Us = all.percentileNs(0.50) / 1000;
    pooled.p99Us = all.percentileNs(0.99) / 1000;
    pooled.p999Us = all.percentileNs(0.999) / 1000;
    return pooled;
}

// Grouping is finished before any figure is computed, because a median needs all runs of its
// group.
FleetComparison compareFleet(const std::vector<FleetRun>& runs, double thresholdPercent)
{
    FleetComparison fleet;
    fleet.thresholdPercent = thresholdPercent;
    for (size_t i = 0; i < runs.size(); ++i) {
        fleet.names.push_back(runs[i].name);
        const RunSummary& run = runs[i].summary;
        auto group =
            std::find_if(fleet.groups.begin(), fleet.groups.end(), [&run](const FleetGroup& g) {
                return g.comparisonKey == run.comparisonKey;
            });
        if (group == fleet.groups.end()) {
            // The first run of a key supplies the group's kind, settings and storage line; later
            // runs add just their index.
            fleet.groups.push_back(
                {run.comparisonKey, run.kind, run.settings, run.storage.description, {}, {}, {}});
            // push_back may move the vector's storage and invalidate `group`, so the iterator is
            // taken afresh.
            group = fleet.groups.end() - 1;
        }
        group->runs.push_back(i);
    }
    for (FleetGroup& group : fleet.groups) {
        group.figures = figureRows(runs, group.runs);
        for (FleetFigure& row : group.figures) fillFigure(row, runs, group.runs, thresholdPercent);
        group.pooled = pooledRows(runs, group.runs);
    }
    return fleet;
}

}  // namespace velmora
