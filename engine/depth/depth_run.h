// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// One run of the queue-depth tests over the rows a button or the runner
// selects, in the run frame, talking to its window (or the runner, or a test)
// only through DepthRunHost. It makes the work file, writes it whole once
// (untimed), runs each selected test for a fixed time after an uncounted
// warm-up and removes the work file again.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/depth/depth_engine.h"
#include "engine/depth/depth_tests.h"
#include "engine/depth/steady_state.h"
#include "engine/run/confidence_interval.h"
#include "engine/run/repeat_plan.h"
#include "engine/run/run_frame.h"
#include "engine/storage/cache_verdict.h"

namespace velmora {

// What one depth test measured over its timed interval.
struct DepthFigures {
    uint64_t transfers = 0;      // completed in the timed interval
    uint64_t bytes = 0;          // moved by them
    uint64_t readTransfers = 0;  // of them reads (all for Read, none for Write)
    int64_t elapsedMs = 0;       // the timed interval
    double mbPerSec = 0;         // MB/s: 10^6 bytes per second
    double iops = 0;             // transfers per second
    double meanLatencyUs = 0;    // completion latency, µs
    double p50LatencyUs = 0;
    double p99LatencyUs = 0;
    double p999LatencyUs = 0;
    double maxLatencyUs = 0;
};

// How one depth test went.
struct DepthTestRecord {
    std::string name;  // the row's caption: "RND4K Q32T1 Read"
    ScoreId score{};
    DepthFigures figures;
    bool cacheBypassed = true;  // false when the file system refused unbuffered I/O
    CacheJudgement cache;
    DeviceTraffic
        traffic;  // what the devices at the bottom of the storage moved, warm-ups included
    // Each run's figures in the order measured (with steady state, each
    // round's); `figures` holds their medians (the steady-state window's average).
    std::vector<DepthFigures> runs;
    // Until stable: its interval came within the plan's bounds; none otherwise.
    std::optional<bool> settled;
    // With steady state: whether and at which round its IOPS were steady.
    std::optional<SteadyState> steady;
    // The completion latencies of every run's counted transfers together, ns:
    // what pooled percentiles over runs, or over machines, are merged from.
    LatencyHistogram latency;
};

// What a depth run needs of its window besides its controls.
class DepthRunHost : public RunControls {
public:
    // A test has ended with these figures (also a failed one, with what it measured).
    virtual void testFinished(const DepthTestRecord& /*record*/) {}
};

struct DepthRunOutcome : RunEnd {
    std::string engine;  // "io_uring" or "threads"; empty when no test ran
    uint64_t seed = 0;   // the random offsets' and data's seed
    // The transfer buffers: "huge pages" or "small pages", and their size.
    std::string bufferMemory;
    uint64_t bufferBytes = 0;
    uint32_t mixReadPercent = 0;  // the share of reads of the Mix tests
    bool preconditioned = false;  // the work file was written twice first (not purged)
    std::vector<DepthTestRecord> tests;
};

// What a depth run is asked for: the runner's options or the window's lists,
// when a test is pressed.
struct DepthSettings {
    std::optional<uint32_t> sizeMb = 100;    // the work file's size; none: no run
    std::optional<uint32_t> seconds = 5;     // each test's timed interval; none: no run
    uint32_t warmupSeconds = 1;              // uncounted, before each test's timed interval
    uint32_t mask = kMaskDepthDefault;       // the rows to run (maskBit of the table's rows)
    std::optional<uint32_t> mixReadPercent;  // the Mix rows' share of reads; none without them
    // 1 to kMaxRunsPerTest: each test measured this often, its warm-up each
    // time, the median shown.
    uint32_t runsPerTest = 1;
    // Each test measured until its interval is within ±this % of its median.
    std::optional<uint32_t> untilStablePercent;
    // Each test in rounds of `seconds` (one warm-up before the first) until
    // its IOPS are steady, at most kMostSteadyRounds; its figures the
    // steady window's average.
    bool steadyState = false;
    // The work file written whole twice in 128 KiB transfers before the
    // first test, in place of the one write in 1 MiB transfers; the drive is
    // not purged.
    bool precondition = false;
};

// The runs a depth run's settings ask for.
RepeatPlan repeatPlanOf(const DepthSettings& settings);

// What a depth run measures with besides the frame's setting.
struct DepthRunEnvironment : RunSetting {
    std::optional<uint64_t> seed{};  // none: a fresh one per run
    DepthEngineChoice engine = DepthEngineChoice::Automatic;
    // Where the transfers are made; nullptr for the engine `engine` chooses.
    // Tests give one of their own.
    DepthEngineFactory* engineFactory = nullptr;
    TestTable tests = depthTests();
};

// One run of the selected depth rows (the settings' mask of maskBit values of
// env.tests) in run order. Ends at once when the request names no drive or the
// settings no size or seconds.
DepthRunOutcome runDepthBenchmark(DepthRunHost& host, const RunRequest& request,
                                  const DepthSettings& settings, const DepthRunEnvironment& env);

}  // namespace velmora

namespace velmora {

// A measurement's figures: MB/s (10^6 bytes per second), IOPS and the
// latencies in µs over its timed interval.
DepthFigures depthFiguresOf(const DepthMeasurement& measurement);

// Several runs' figures as one: each rate and latency the median of the
// runs' (of an even count the mean of the middle two), the counts and the
// timed intervals summed. No runs: zeros.
DepthFigures medianFigures(const std::vector<DepthFigures>& runs);

// The runs a test's figures come from: all of them, or with steady state the
// window's rounds.
std::vector<DepthFigures> figureRuns(const std::vector<DepthFigures>& runs,
                                     const std::optional<SteadyState>& steady);
std::vector<DepthFigures> figureRuns(const DepthTestRecord& record);

// One figure of each of some runs, in their order.
std::vector<double> figureValues(const std::vector<DepthFigures>& runs,
                                 double DepthFigures::*figure);

// The lowest and highest of one figure over a test's runs; zeros for none.
struct FigureRange {
    double lowest = 0;
    double highest = 0;
};
FigureRange rangeOf(const std::vector<DepthFigures>& runs, double DepthFigures::*figure);

}  // namespace velmora
