// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/depth_run.h"

#include <algorithm>
#include <cerrno>
#include <random>

#include "engine/drives.h"
#include "engine/page_kind.h"
#include "engine/run_messages.h"
#include "engine/seeded_random.h"
#include "engine/sleep_lock.h"
#include "engine/workspace.h"

namespace velmora {

namespace {

// Carries out a queue-depth run as a chain of steps over one work file, with DepthRun holding the
// state they share. Run reads the host's selections, Prepare makes the directory, and
// RunOnWorkFile checks the space, makes engine, buffer and file, writes the file and measures row
// by row; CleanUp follows whichever step ended the chain. Errors are gathered in
// m_outcome.failures, and a step that fails returns false to skip those that depend on it. Data
// and offsets come from numbered streams of one seed. depthFiguresOf turns a raw measurement into
// the reported units.
constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kNsPerSecond = 1000000000;

uint64_t FreshSeed()
{
    // A draw is 32 bits wide, so two are joined to fill the seed.
    std::random_device device;
    return (uint64_t{device()} << 32) | device();
}

// The transfer buffers a row needs: one block per slot of every thread.
uint64_t BufferBytesOf(const TestRow& row)
{
    // The first factor is widened so that the product is formed in 64 bits: 16 threads at depth 32
    // with 4 KiB blocks need 2 MiB.
    return uint64_t{row.depth.threads} * row.depth.queueDepth * row.depth.blockBytes;
}

// One depth run in progress: the host, the workspace and what has been gathered.
class DepthRun {
public:
    // Host, environment and workspace are kept by reference and must outlive the run.
    DepthRun(DepthRunHost& host, uint32_t mask, const DepthRunEnvironment& env, BenchWorkspace& ws)
        : m_host(host), m_mask(mask), m_env(env), m_ws(ws)
    {
    }

    DepthRunOutcome Run();

private:
    bool Prepare();
    void RunOnWorkFile();
    bool MakeEngine();
    bool MakeBuffer();
    bool WriteWorkFile();
    void RunTest(const TestRow& test);
    void Record(const TestRow& test, const DepthMeasurement& measurement);
    void RecordRefused(const TestRow& test, const std::string& message);
    void Fail(const std::string& path, Errno error, const std::string& message);
    bool StopRequested();
    void CleanUp();

    DepthRunHost& m_host;
    const uint32_t m_mask;
    const DepthRunEnvironment& m_env;
    BenchWorkspace& m_ws;
    // The selected rows in run order, as pointers: the table they come from must stay in place
    // during the run.
    std::vector<const TestRow*> m_rows;
    std::string m_driveRoot;
    uint64_t m_fileBytes = 0;
    uint32_t m_seconds = 0;
    // The place of the current test, from 1. Tests that ran and tests that were refused both
    // advance it, and it also picks the test's seed streams.
    int m_number = 0;
    std::unique_ptr<DepthEngine> m_engine;
    // Shared by the writing of the work file and by the tests, which overwrite each other's
    // contents in it.
    PageBuffer m_buffer;
    FileHandle m_file;
    DepthRunOutcome m_outcome;
};

DepthRunOutcome DepthRun::Run()
{
    const std::optional<std::string> driveText = m_host.SelectedDriveText();
    const std::optional<uint32_t> sizeMb = m_host.SelectedTestSizeMb();
    const std::optional<uint32_t> seconds = m_host.SelectedSeconds();
    // Leaves before the controls are touched, with started still false, which tells the caller
    // that nothing happened.
    if (!driveText || !sizeMb || !seconds) return m_outcome;
    m_fileBytes = uint64_t{*sizeMb} * kMiB;
    m_seconds = *seconds;
    for (const TestRow* row : singleTestsInRunOrder(m_env.tests)) {
        if (row->kind == TestKind::Depth && (m_mask & row->maskBit)) m_rows.push_back(row);
    }

    m_outcome.started = true;
    // A named local, so the lock is held until Run returns, cleaning up included.
    const SleepLock awake(m_env.sleepInhibitor);
    // Kept in the outcome, so that a later run can be given the same seed through env.seed.
    m_outcome.seed = m_env.seed ? *m_env.seed : FreshSeed();
    m_outcome.mixReadPercent = m_env.mixReadPercent;
    m_host.EnableControls(false);
    m_driveRoot = DriveRootOfItem(*driveText);
    if (Prepare()) {
        m_outcome.tested = true;
        const std::string& directory = m_ws.WorkDirectoryPath();
        m_outcome.storage = m_env.probeStack ? m_env.probeStack(directory) : probeStorageStack(directory);
        RunOnWorkFile();
    }
    // Runs also when Prepare failed, and before the search for leftovers, so that a directory this
    // run has just removed is not listed as one.
    CleanUp();
    m_outcome.driveRoot = m_driveRoot;
    if (!m_outcome.cancelled) m_outcome.leftovers = findLeftovers(m_driveRoot);
    m_host.EnableControls(true);
    return m_outcome;
}

// The name is chosen after the directory exists. If that second step fails, the directory is
// already there and is left to CleanUp.
bool DepthRun::Prepare()
{
    if (const Errno error = m_ws.MakeWorkDirectory(m_driveRoot); !error.ok()) {
        Fail(m_driveRoot, error, "Cannot create the work directory in " + m_driveRoot);
        return false;
    }
    if (const Errno error = m_ws.MakeWorkFileName(); !error.ok()) {
        const std::string& directory = m_ws.WorkDirectoryPath();
        Fail(directory, error, "Cannot choose a work file name in " + directory);
        return false;
    }
    return true;
}

// Makes, writes and tests the work file, and removes it again.
void DepthRun::RunOnWorkFile()
{
    // Checked before anything is allocated or written. Every selected row still gets a record, so
    // the host sees each one start and finish, without figures.
    if (const auto shortage = spaceShortage(m_ws.Files(), m_ws.WorkDirectoryPath(), m_driveRoot,
                                            m_fileBytes, "the " + mbText(m_fileBytes) + " work file")) {
        for (const TestRow* test : m_rows) RecordRefused(*test, *shortage);
        return;
    }
    // Both come before the work file is created, so a failure here leaves no file to delete.
    if (!MakeEngine() || !MakeBuffer()) return;
    if (const Errno error = m_ws.CreateWorkFile(); !error.ok()) {
        Fail(m_ws.WorkFilePath(), error, "Cannot create the work file " + m_ws.WorkFilePath());
        return;
    }
    if (WriteWorkFile()) {
        for (const TestRow* test : m_rows) {
            // Also ends the loop after a test that was cancelled, since RunTest sets the flag this
            // reads.
            if (StopRequested()) break;
            RunTest(*test);
        }
    }
    // Reached also when the writing failed or was stopped, so once the file is created no path
    // skips its deletion.
    m_file.Close();  // every transfer has ended: the engines return only then
    (void)m_ws.DeleteWorkFile();  // a work file left behind fails the directory's removal
}

// A factory in the environment takes precedence over the engine choice. The error is looked at
// only when no engine came back.
bool DepthRun::MakeEngine()
{
    Errno error;
    m_engine = m_env.engineFactory ? m_env.engineFactory->Make(&error)
                                   : makeDepthEngine(m_env.engine, &error);
    if (!m_engine) {
        Fail("", error, "Cannot start the queue-depth engine");
        return false;
    }
    m_outcome.engine = m_engine->name();
    return true;
}

// One buffer for the whole run, as large as the largest test needs and at
// least 1 MiB for writing the work file.
bool DepthRun::MakeBuffer()
{
    uint64_t bytes = kMiB;
    // 16 threads at depth 32 with 4 KiB blocks raise this to 2 MiB; a single 4 KiB slot leaves it
    // at 1 MiB.
    for (const TestRow* test : m_rows) bytes = std::max(bytes, BufferBytesOf(*test));
    m_buffer = m_ws.Files().AllocatePages(bytes);
    if (m_buffer.empty()) {
        Fail("", m_buffer.error(), "Cannot allocate the " + mbText(bytes) + " transfer buffers");
        return false;
    }
    // Stream 0 is the buffer's first filling. It comes before pageKindText because Linux normally
    // backs fresh anonymous memory with pages only once it is touched.
    fillRandom(m_buffer.data(), m_buffer.sizeBytes(), streamSeed(m_outcome.seed, 0));
    m_outcome.bufferBytes = m_buffer.sizeBytes();
    m_outcome.bufferMemory = pageKindText(m_buffer.data());
    return true;
}

// The whole work file written once, untimed, with fresh random data in every
// MiB, so the read tests read written blocks and not allocated extents.
bool DepthRun::WriteWorkFile()
{
    FileOps& files = m_ws.Files();
    const std::string& path = m_ws.WorkFilePath();
    m_file = files.Open(path, Access::ReadWrite, Disposition::OpenExisting, true);
    if (!m_file.valid()) {
        Fail(path, m_file.error(), "Cannot open the work file " + path);
        return false;
    }
    // Whole MiB steps end exactly at the file's size, which Run computed as a multiple of kMiB.
    for (uint64_t written = 0; written < m_fileBytes; written += kMiB) {
        // A stop is noticed between two MiB and returns false without adding a failure; the
        // outcome is marked cancelled instead.
        if (StopRequested()) return false;
        // The first MiB uses stream 1, the fourth stream 4. The size in MiB has 32 bits, so these
        // numbers stay far below the tests' streams, which start past 2^40.
        fillRandom(m_buffer.data(), kMiB, streamSeed(m_outcome.seed, 1 + written / kMiB));
        uint32_t doneBytes = 0;
        const Errno error = files.Write(m_file, m_buffer.data(), kMiB, &doneBytes);
        if (const Errno failed = WriteProgress(error, doneBytes); !failed.ok()) {
            Fail(path, failed, "Cannot write the work file " + path);
            return false;
        }
    }
    // A failed flush counts as a failed write, and no test runs on the file.
    if (const Errno error = files.Flush(m_file); !error.ok()) {
        Fail(path, error, "Cannot write the work file " + path);
        return false;
    }
    return true;
}

// Announces the test, refills its part of the buffer, measures it and records the result. It needs
// the open file, the engine and the buffer from the earlier steps.
void DepthRun::RunTest(const TestRow& test)
{
    const std::string name(test.caption);
    m_host.TestStarting(name, ++m_number, static_cast<int>(m_rows.size()));
    // Fresh data for every test, so no drive can shortcut what it was given before.
    fillRandom(m_buffer.data(), BufferBytesOf(test),
               streamSeed(m_outcome.seed, (uint64_t{1} << 40) + static_cast<uint64_t>(m_number)));
    DepthJob job;
    job.fd = m_file.fd();
    job.fileBytes = m_fileBytes;
    job.spec = test.depth;
    job.mixReadPercent = m_env.mixReadPercent;
    // Test 3 takes its data from stream 2^40 + 3 and its job seed from 2^41 + 3, so the two never
    // share a stream.
    job.seed = streamSeed(m_outcome.seed, (uint64_t{2} << 40) + static_cast<uint64_t>(m_number));
    // Widened before multiplying: 5 seconds in ns already exceed 32 bits.
    job.warmupNs = uint64_t{m_env.warmupSeconds} * kNsPerSecond;
    job.durationNs = uint64_t{m_seconds} * kNsPerSecond;
    job.buffer = m_buffer.data();
    job.cancel = m_env.cancel;
    const DepthMeasurement measurement = m_engine->Measure(job);
    // A stopped test is dropped: it gets no record and no TestFinished, though the host was told
    // it was starting. The second check catches a stop that came after the engine had finished.
    if (measurement.cancelled || StopRequested()) {
        m_outcome.cancelled = true;
        return;
    }
    Record(test, measurement);
}

// Takes failed measurements too: their figures are kept, and the fault is listed beside them. One
// test can add two failures, a fault and a cache mark.
void DepthRun::Record(const TestRow& test, const DepthMeasurement& measurement)
{
    DepthTestRecord record;
    record.name = std::string(test.caption);
    record.score = test.score;
    record.figures = depthFiguresOf(measurement);
    record.cacheBypassed = m_file.direct();
    TestCacheFacts cache;
    cache.fellBackToBuffered = !m_file.direct();
    if (test.readsWorkFile) {
        cache.residentShare = residentShare(m_ws.Files(), m_ws.WorkFilePath());
    }
    // A copy-on-write error is passed on for tests that write, which means Write and Mix.
    if (test.depth.direction != DepthDirection::Read && !m_ws.CopyOnWriteError().ok()) {
        cache.copyOnWriteError = ErrorText(m_ws.CopyOnWriteError().code());
    }
    record.cache = judgeCache(m_outcome.storage, cache);
    if (!measurement.operation.empty()) {
        const TestFault fault{measurement.operation, m_ws.WorkFilePath(), measurement.error};
        m_outcome.failures.push_back(testFailure(record.name, fault));
    }
    if (record.cache.verdict != CacheVerdict::Bypassed)
        m_outcome.failures.push_back(cacheMark(record.name, record.cache));
    m_outcome.tests.push_back(record);
    // The host gets a reference into the vector. The next test's push_back may move the records,
    // so a host must copy what it wants to keep.
    m_host.TestFinished(m_outcome.tests.back());
}

// A test refused before anything was written: it shows no figures.
void DepthRun::RecordRefused(const TestRow& test, const std::string& message)
{
    m_host.TestStarting(std::string(test.caption), ++m_number, static_cast<int>(m_rows.size()));
    DepthTestRecord record;
    record.name = std::string(test.caption);
    record.score = test.score;
    record.cache = {CacheVerdict::Unverified, "the test did not run"};
    m_outcome.failures.push_back(spaceRefusal(record.name, m_driveRoot, message));
    m_outcome.tests.push_back(record);
    m_host.TestFinished(m_outcome.tests.back());
}

// For failures that belong to the run and not to one test; path is empty when no file is
// concerned.
void DepthRun::Fail(const std::string& path, Errno error, const std::string& message)
{
    m_outcome.failures.push_back(runLevelFailure(path, error, message));
}

// Latches the stop: once cancelled is set it stays set, even if the caller clears its flag.
// Relaxed order is enough because no other data is read on the strength of the flag.
bool DepthRun::StopRequested()
{
    if (m_env.cancel && m_env.cancel->load(std::memory_order_relaxed)) m_outcome.cancelled = true;
    return m_outcome.cancelled;
}

void DepthRun::CleanUp()
{
    // Copied before the removal, because the messages after it still name the directory.
    const std::string directory = m_ws.WorkDirectoryPath();
    const Errno error = m_ws.RemoveWorkDirectory();
    // ENOENT has its own message: something else removed the directory during the run, so nothing
    // is left on the drive under that name.
    if (error.code() == ENOENT) {
        Fail(directory, error, "The work directory " + directory + " was gone at the end of the run");
    } else if (!error.ok()) {
        Fail(directory, error, "Cannot remove the work directory " + directory + " (left on the drive)");
    }
}

}  // namespace

DepthFigures depthFiguresOf(const DepthMeasurement& measurement)
{
    DepthFigures figures;
    figures.transfers = measurement.transfers;
    figures.bytes = measurement.bytes;
    figures.readTransfers = measurement.readTransfers;
    // Cut to whole milliseconds, 1999999 ns giving 1; the rates below use the nanoseconds.
    figures.elapsedMs = static_cast<int64_t>(measurement.elapsedNs / 1000000);
    // Without a timed interval the rates stay 0 instead of dividing by zero. 1000000 transfers of
    // 4096 bytes in 5 s give 819.2 MB/s and 200000 IOPS.
    if (measurement.elapsedNs > 0) {
        const double seconds = static_cast<double>(measurement.elapsedNs) / 1e9;
        figures.mbPerSec = static_cast<double>(measurement.bytes) / seconds / 1e6;
        figures.iops = static_cast<double>(measurement.transfers) / seconds;
    }
    const LatencyHistogram& latency = measurement.latency;
    figures.meanLatencyUs = latency.meanNs() / 1e3;
    figures.p50LatencyUs = latency.percentileNs(0.50) / 1e3;
    figures.p99LatencyUs = latency.percentileNs(0.99) / 1e3;
    figures.p999LatencyUs = latency.percentileNs(0.999) / 1e3;
    figures.maxLatencyUs = static_cast<double>(latency.maxNs()) / 1e3;
    return figures;
}

DepthRunOutcome RunDepthBenchmark(DepthRunHost& host, uint32_t selectionMask,
                                  const DepthRunEnvironment& env)
{
    BenchWorkspace ws(env.files, env.tick);
    // The workspace watches the same flag as the run and the engine's job, so setting it once
    // reaches them all.
    ws.SetCancelFlag(env.cancel);
    DepthRun run(host, selectionMask, env, ws);
    return run.Run();
}

}  // namespace velmora
