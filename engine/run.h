// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// One benchmark run over the tests a button selects, talking to its window (or
// the headless runner, or a test) only through RunHost.

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/cache_verdict.h"
#include "engine/leftovers.h"
#include "engine/platform_file.h"
#include "engine/sleep_inhibitor.h"
#include "engine/storage_stack.h"
#include "engine/test_table.h"

namespace velmora {

// The two figures of a copy test.
struct ScorePair {
    int32_t kbPerSec = 0;
    int32_t opsPerMin = 0;
};

// What a run needs of its window.
class RunHost {
public:
    virtual ~RunHost() = default;
    // The selected drive item's text; nullopt when nothing is selected.
    virtual std::optional<std::string> SelectedDriveText() = 0;
    virtual std::optional<uint32_t> SelectedTestSizeMb() = 0;
    virtual std::optional<uint32_t> SelectedCopySizeBytes() = 0;
    // True when "Operation/min" is checked.
    virtual bool UnitsOpsPerMin() = 0;
    virtual void EnableControls(bool enable) = 0;
    virtual int32_t GetValue(ScoreId id) = 0;
    virtual void SetValue(ScoreId id, int32_t value) = 0;
    virtual void SetPair(ScoreId id, int32_t kbPerSec, int32_t opsPerMin) = 0;
    virtual ScorePair GetPair(ScoreId id) = 0;
    // A test is about to start: its name ("Random Read"), its place and the count.
    virtual void TestStarting(const std::string& /*name*/, int /*number*/, int /*count*/) {}
};

// How one test of a run went, for the runner's JSON and the failure list.
struct TestRecord {
    std::string name;       // the button's caption: "Write", "Random Read", "2K", ...
    ScoreId score{};
    uint64_t bytes = 0;
    uint32_t passes = 0;    // drive tests; copies for the copy tests
    int32_t elapsedMs = 0;
    bool cacheBypassed = true;  // false when the file system refused unbuffered I/O
    CacheJudgement cache;
};

// A failure the user is told about, in plain words.
struct RunFailure {
    std::string test;     // empty for failures outside a test
    std::string path;
    std::string reason;   // the system's words, "Read-only file system"
    std::string message;  // the whole sentence for the user
    bool cacheNotBypassed = false;  // a cache verdict other than bypassed: a mark, not an error
};

struct RunOutcome {
    bool started = false;   // got past reading the lists
    bool tested = false;    // the work directory was made
    bool cancelled = false;
    std::vector<TestRecord> tests;
    std::vector<RunFailure> failures;
    StorageStack storage;  // under the work directory, once it was made
    std::string driveRoot;  // where the work directory was to be made, once started
    // What earlier runs left in the drive root, looked for at the end of a
    // run that was not stopped.
    std::vector<Leftover> leftovers;
    // A failure other than a "cache not bypassed" mark.
    bool HasErrors() const
    {
        for (const RunFailure& failure : failures)
            if (!failure.cacheNotBypassed) return true;
        return false;
    }
};

struct RunEnvironment {
    FileOps& files;
    TickSource& tick;
    const std::atomic<bool>* cancel = nullptr;
    uint32_t copySeconds = 10;  // the copy tests' duration
    TestTable tests = classicTests();
    // What lies under the work directory; nullptr for the system's own answer.
    // Tests give a stack of their own, so a run's verdicts do not depend on
    // where the test machine keeps /tmp.
    StorageStack (*probeStack)(const std::string& directory) = nullptr;
    // Keeps the machine from sleeping from the start of the run to its end,
    // also when a test fails or the run is stopped; nullptr: no lock.
    SleepInhibitor* sleepInhibitor = nullptr;
};

// One run: reads the drive and the test size (ending at once when either is
// unselected) and, when a selected copy test takes its size from the copy-size
// list, the copy size (without one that test does not run and is not counted
// in TestStarting's count), disables the controls, makes the work directory and file, runs
// the selected drive tests and then the selected copy tests in the table's run
// order, storing each score as its test ends, recomputes the composites (those
// of the drive tests before the copy tests start), removes what it made and
// enables the controls again. The machine does not sleep from the disabling of
// the controls to their enabling.
RunOutcome RunBenchmark(RunHost& host, uint32_t selectionMask, const RunEnvironment& env);

// (sum + 1) / count in unsigned 32-bit arithmetic: (sum + 1) >> 2 for four
// figures, >> 3 for eight. 0 for no figures.
int32_t Composite(std::span<const int32_t> values);

// A composite of the members' figures as the host holds them now.
int32_t compositeOf(const TestRow& composite, TestTable tests, RunHost& host);

}  // namespace velmora
