// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// One run of the queue-depth tests over the rows a button or the runner
// selects, talking to its window (or the runner, or a test) only through
// DepthRunHost. It makes the work directory and file, writes the whole file
// once (untimed), runs each selected test for a fixed time after an uncounted
// warm-up, removes what it made and names what earlier runs left.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/cache_verdict.h"
#include "engine/depth_engine.h"
#include "engine/leftovers.h"
#include "engine/platform_file.h"
#include "engine/sleep_inhibitor.h"
#include "engine/run.h"
#include "engine/storage_stack.h"
#include "engine/test_table.h"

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
    std::string name;            // the row's caption: "RND4K Q32T1 Read"
    ScoreId score{};
    DepthFigures figures;
    bool cacheBypassed = true;   // false when the file system refused unbuffered I/O
    CacheJudgement cache;
};

// What a depth run needs of its window.
class DepthRunHost {
public:
    virtual ~DepthRunHost() = default;
    // The selected drive item's text; nullopt when nothing is selected.
    virtual std::optional<std::string> SelectedDriveText() = 0;
    virtual std::optional<uint32_t> SelectedTestSizeMb() = 0;
    // How long each test is timed, after its warm-up.
    virtual std::optional<uint32_t> SelectedSeconds() = 0;
    virtual void EnableControls(bool enable) = 0;
    // A test is about to start: its caption ("RND4K Q32T1 Read"), its place and the count.
    virtual void TestStarting(const std::string& /*name*/, int /*number*/, int /*count*/) {}
    // A test has ended with these figures (also a failed one, with what it measured).
    virtual void TestFinished(const DepthTestRecord& /*record*/) {}
};

struct DepthRunOutcome {
    bool started = false;    // got past reading the lists
    bool tested = false;     // the work directory was made
    bool cancelled = false;
    std::string engine;      // "io_uring" or "threads"; empty when no test ran
    uint64_t seed = 0;       // the random offsets' and data's seed
    // The transfer buffers: "huge pages" or "small pages", and their size.
    std::string bufferMemory;
    uint64_t bufferBytes = 0;
    uint32_t mixReadPercent = 0;  // the share of reads of the Mix tests
    std::vector<DepthTestRecord> tests;
    std::vector<RunFailure> failures;
    StorageStack storage;    // under the work directory, once it was made
    std::string driveRoot;   // where the work directory was to be made, once started
    std::vector<Leftover> leftovers;  // what earlier runs left, after a run not stopped
    // A failure other than a "cache not bypassed" mark.
    bool HasErrors() const
    {
        for (const RunFailure& failure : failures)
            if (!failure.cacheNotBypassed) return true;
        return false;
    }
};

struct DepthRunEnvironment {
    FileOps& files;
    TickSource& tick;                           // the work directory's name
    const std::atomic<bool>* cancel = nullptr;  // ends the current test at once
    uint32_t warmupSeconds = 1;                 // uncounted, before each test's timed interval
    uint32_t mixReadPercent = 70;
    std::optional<uint64_t> seed{};             // none: a fresh one per run
    DepthEngineChoice engine = DepthEngineChoice::Automatic;
    // Where the transfers are made; nullptr for the engine `engine` chooses.
    // Tests give one of their own.
    DepthEngineFactory* engineFactory = nullptr;
    TestTable tests = depthTests();
    // What lies under the work directory; nullptr for the system's own answer.
    StorageStack (*probeStack)(const std::string& directory) = nullptr;
    SleepInhibitor* sleepInhibitor = nullptr;  // none: the machine may sleep during a run
};

// One run of the selected depth rows (a mask of maskBit values of env.tests)
// in run order. Ends at once when the drive, size or seconds are unselected.
DepthRunOutcome RunDepthBenchmark(DepthRunHost& host, uint32_t selectionMask,
                                  const DepthRunEnvironment& env);

}  // namespace velmora

namespace velmora {

// A measurement's figures: MB/s (10^6 bytes per second), IOPS and the
// latencies in µs over its timed interval.
DepthFigures depthFiguresOf(const DepthMeasurement& measurement);

}  // namespace velmora
