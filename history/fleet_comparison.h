// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Runs of many hosts as a fleet: grouped by what they measured, each test's
// figure of every host beside the fleet's median and spread, the hosts
// worse than the median by more than a threshold flagged, and the queue-depth
// latency percentiles of the whole fleet from the pooled histograms (a
// percentile of percentiles is not one).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/depth/latency_histogram.h"
#include "history/run_summary.h"

namespace velmora {

struct FleetRun {
    std::string
        name;  // the row's name: the host's, with the run's file where two runs share a host
    RunSummary summary;
    std::map<std::string, LatencyHistogram> latency;  // per queue-depth test, where the run kept it
};

struct FleetFigure : FigureName {
    std::vector<std::optional<double>> values;  // per run of the group; none where a run lacks it
    double median = 0;
    double minimum = 0;
    double maximum = 0;
    std::optional<double>
        spreadPercent;  // (maximum - minimum) over the median; none for a median of 0
    // Per run, a repeated test's 95 % interval; none for a single run.
    std::vector<std::optional<ConfidenceInterval>> intervals;
    // Per run with an interval: whether it leaves out the fleet's median, so
    // that the run differs from it significantly; none for a single run.
    std::vector<std::optional<bool>> significant;
    // Worse than the median by more than the threshold and, for a run with
    // an interval, significantly.
    std::vector<bool> flagged;
};

// A queue-depth test's latency over every transfer of the group's runs.
struct PooledLatency {
    std::string test;
    std::string caption;
    size_t runs = 0;  // the runs whose histograms were pooled
    uint64_t transfers = 0;
    double p50Us = 0;
    double p99Us = 0;
    double p999Us = 0;
};

// The runs of one comparison key.
struct FleetGroup {
    std::string comparisonKey;
    std::string kind;
    std::string settings;
    std::string storage;       // the first run's one-line storage description
    std::vector<size_t> runs;  // indices into the fleet's runs
    std::vector<FleetFigure> figures;
    std::vector<PooledLatency> pooled;
};

struct FleetComparison {
    std::vector<std::string> names;  // per run, as FleetRun::name
    double thresholdPercent = 10;
    std::vector<FleetGroup> groups;

    // The names of the runs flagged in any figure, in the order given.
    std::vector<std::string> slowHosts() const;
};

// The groups in the order their first runs were given.
FleetComparison compareFleet(const std::vector<FleetRun>& runs, double thresholdPercent);

// The pooled percentiles of some histograms of one test.
PooledLatency pooledLatency(const std::vector<const LatencyHistogram*>& histograms);

}  // namespace velmora
