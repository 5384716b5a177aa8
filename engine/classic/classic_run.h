// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The classic run: the four drive tests and the four copy tests a button
// selects, in the run frame, talking to its window (or the headless runner,
// or a test) only through RunHost.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/classic/classic_tests.h"
#include "engine/run/repeat_plan.h"
#include "engine/run/run_frame.h"
#include "engine/storage/cache_verdict.h"

namespace velmora {

// The two figures of a copy test.
struct ScorePair {
    int32_t kbPerSec = 0;
    int32_t opsPerMin = 0;
};

// What a classic run needs of its window besides its controls: the units
// switch, read live, and the score buttons.
class RunHost : public RunControls {
public:
    // True when "Operation/min" is checked.
    virtual bool unitsOpsPerMin() = 0;
    virtual int32_t getValue(ScoreId id) = 0;
    virtual void setValue(ScoreId id, int32_t value) = 0;
    virtual void setPair(ScoreId id, int32_t kbPerSec, int32_t opsPerMin) = 0;
    virtual ScorePair getPair(ScoreId id) = 0;
};

// What one run of a test measured.
struct ClassicRunFigures {
    int32_t kbPerSec = 0;
    int32_t opsPerMin = 0;  // copy tests
    uint64_t bytes = 0;
    uint32_t passes = 0;
    int32_t elapsedMs = 0;
};

// How one test of a run went, for the runner's JSON and the failure list.
struct TestRecord {
    std::string name;  // the button's caption: "Write", "Random Read", "2K", ...
    ScoreId score{};
    uint64_t bytes = 0;
    uint32_t passes = 0;  // drive tests; copies for the copy tests
    int32_t elapsedMs = 0;
    bool cacheBypassed = true;  // false when the file system refused unbuffered I/O
    CacheJudgement cache;
    DeviceTraffic traffic;  // what the devices at the bottom of the storage moved meanwhile
    // Each run's figures in the order measured; the score is their median,
    // bytes, passes and elapsedMs their sums.
    std::vector<ClassicRunFigures> runs;
    std::optional<bool> settled;  // until stable: its runs' interval came within bounds
};

struct RunOutcome : RunEnd {
    std::vector<TestRecord> tests;
};

// What a classic run is asked for: the runner's options or the window's
// lists, when a test is pressed.
struct ClassicSettings {
    std::optional<uint32_t> sizeMb = 100;  // the work file's size; none: no run
    // The Variable copy test's file; none: that test does not run.
    std::optional<uint32_t> copySizeBytes = uint32_t{1} << 20;
    // The copy scores, and so ALL, in operations per minute, else KB/s; a
    // window's run reads its switch when the copy tests start.
    bool unitsOpsPerMin = true;
    uint32_t mask = kMaskAll;  // the tests selected
    // 1 to kMaxRunsPerTest: each test measured this often in a row, its
    // median shown.
    uint32_t runsPerTest = 1;
    // Each test measured until its interval is within ±this % of its median.
    std::optional<uint32_t> untilStablePercent;
};

// The runs a classic run's settings ask for.
RepeatPlan repeatPlanOf(const ClassicSettings& settings);
// The median of one figure of a test's runs, rounded as a score is.
int32_t medianScore(const std::vector<ClassicRunFigures>& runs, int32_t ClassicRunFigures::*figure);

// What a classic run measures with besides the frame's setting.
struct RunEnvironment : RunSetting {
    uint32_t copySeconds = 10;  // the copy tests' duration
    TestTable tests = classicTests();
};

// One run: ends at once when the request names no drive or the settings no test size, or
// (for a selected copy test that takes its size from the copy-size list) no
// copy size, in which case that test does not run and is not counted in
// testStarting's count. Otherwise, in the frame: makes the work file, runs
// the selected drive tests and then the selected copy tests in the table's
// run order, storing each score as its test ends, and recomputes the
// composites (those of the drive tests before the copy tests start).
RunOutcome runBenchmark(RunHost& host, const RunRequest& request, const ClassicSettings& settings,
                        const RunEnvironment& env);

// (sum + 1) / count in unsigned 32-bit arithmetic: (sum + 1) >> 2 for four
// figures, >> 3 for eight. 0 for no figures.
int32_t composite(std::span<const int32_t> values);

// A composite of the members' figures as the host holds them now.
int32_t compositeOf(const TestRow& composite, TestTable tests, RunHost& host);

}  // namespace velmora
