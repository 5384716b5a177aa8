// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/depth/depth_run.h"

#include <algorithm>
#include <cerrno>

#include "engine/depth/seeded_random.h"
#include "engine/platform/error_text.h"
#include "engine/platform/page_kind.h"
#include "engine/platform/write_progress.h"
#include "engine/run/run_messages.h"
#include "engine/run/workspace.h"

namespace velmora {

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kNsPerSecond = 1000000000;

// The transfer buffers a row needs: one block per slot of every thread.
uint64_t bufferBytesOf(const TestRow& row)
{
    return uint64_t{row.depth.threads} * row.depth.queueDepth * row.depth.blockBytes;
}

// The queue-depth run's body: the work file written once, then each
// selected test on it with the engine.
class DepthBody final : public RunBody {
public:
    DepthBody(const RunRequest& request, const DepthRunEnvironment& env, DepthRunHost& host,
              Workspace& ws, DepthRunOutcome& outcome)
        : m_host(host),
          m_env(env),
          m_ws(ws),
          m_outcome(outcome),
          m_fileBytes(uint64_t{request.sizeMb.value_or(0)} * kMiB),
          m_seconds(request.seconds.value_or(0))
    {
        for (const TestRow* row : singleTestsInRunOrder(m_env.tests)) {
            if (row->kind == TestKind::Depth && (request.selectionMask & row->maskBit))
                m_rows.push_back(row);
        }
    }

    bool prepare(const RunScope& scope) override;
    void run(const RunScope& scope) override;

private:
    bool makeEngine();
    bool makeBuffer();
    bool writeWorkFile();
    void runTest(const TestRow& test);
    // What a test's runs moved together, and the fault that ended them.
    struct RunTotals {
        uint64_t transfers = 0;
        uint64_t readTransfers = 0;
        uint64_t untimedTransfers = 0;  // the warm-up's, those done after the time, failed ones
        LatencyHistogram latency;
        std::optional<TestFault> fault;
    };
    void record(const TestRow& test, const std::vector<DepthFigures>& runs, const RunTotals& totals,
                const DeviceTraffic& traffic);
    void recordRefused(const TestRow& test, const std::string& message);
    void fail(const std::string& path, Errno error, const std::string& message) const
    {
        m_scope->fail(path, error, message);
    }
    bool stopRequested() const { return m_scope->stopRequested(); }

    DepthRunHost& m_host;
    const DepthRunEnvironment& m_env;
    Workspace& m_ws;
    DepthRunOutcome& m_outcome;
    const RunScope* m_scope = nullptr;
    std::vector<const TestRow*> m_rows;
    const uint64_t m_fileBytes;
    const uint32_t m_seconds;
    int m_number = 0;
    std::unique_ptr<DepthEngine> m_engine;
    PageBuffer m_buffer;
    FileHandle m_file;
};

bool DepthBody::prepare(const RunScope&)
{
    m_outcome.seed = m_env.seed ? *m_env.seed : freshSeed();
    m_outcome.mixReadPercent = m_env.mixReadPercent;
    return true;
}

// Makes, writes and tests the work file, and removes it again.
void DepthBody::run(const RunScope& scope)
{
    m_scope = &scope;
    if (const auto shortage =
            scope.spaceShortage(m_fileBytes, "the " + mbText(m_fileBytes) + " work file")) {
        for (const TestRow* test : m_rows) recordRefused(*test, *shortage);
        return;
    }
    if (!makeEngine() || !makeBuffer()) return;
    if (const Errno error = m_ws.createWorkFile(); !error.ok()) {
        fail(m_ws.workFilePath(), error, "Cannot create the work file " + m_ws.workFilePath());
        return;
    }
    scope.noteWorkFileBlocks();
    if (writeWorkFile()) {
        for (const TestRow* test : m_rows) {
            if (stopRequested()) break;
            runTest(*test);
        }
    }
    m_file.close();               // every transfer has ended: the engines return only then
    (void)m_ws.deleteWorkFile();  // a work file left behind fails the directory's removal
}

bool DepthBody::makeEngine()
{
    Errno error;
    m_engine = m_env.engineFactory ? m_env.engineFactory->make(&error)
                                   : makeDepthEngine(m_env.engine, &error);
    if (!m_engine) {
        fail("", error, "Cannot start the queue-depth engine");
        return false;
    }
    m_outcome.engine = m_engine->name();
    return true;
}

// One buffer for the whole run, as large as the largest test needs and at
// least 1 MiB for writing the work file.
bool DepthBody::makeBuffer()
{
    uint64_t bytes = kMiB;
    for (const TestRow* test : m_rows) bytes = std::max(bytes, bufferBytesOf(*test));
    m_buffer = m_ws.files().allocatePages(bytes);
    if (m_buffer.empty()) {
        fail("", m_buffer.error(), "Cannot allocate the " + mbText(bytes) + " transfer buffers");
        return false;
    }
    fillRandom(m_buffer.data(), m_buffer.sizeBytes(), streamSeed(m_outcome.seed, 0));
    m_outcome.bufferBytes = m_buffer.sizeBytes();
    m_outcome.bufferMemory = pageKindText(m_buffer.data());
    return true;
}

// The whole work file written once, untimed, with fresh random data in every
// MiB, so the read tests read written blocks and not allocated extents.
bool DepthBody::writeWorkFile()
{
    FileOps& files = m_ws.files();
    const std::string& path = m_ws.workFilePath();
    m_file = files.open(path, Access::ReadWrite, Disposition::OpenExisting, true);
    if (!m_file.valid()) {
        fail(path, m_file.error(), "Cannot open the work file " + path);
        return false;
    }
    for (uint64_t written = 0; written < m_fileBytes; written += kMiB) {
        if (stopRequested()) return false;
        fillRandom(m_buffer.data(), kMiB, streamSeed(m_outcome.seed, 1 + written / kMiB));
        uint32_t doneBytes = 0;
        const Errno error = files.write(m_file, m_buffer.data(), kMiB, &doneBytes);
        if (const Errno failed = writeProgress(error, doneBytes); !failed.ok()) {
            fail(path, failed, "Cannot write the work file " + path);
            return false;
        }
    }
    if (const Errno error = files.flush(m_file); !error.ok()) {
        fail(path, error, "Cannot write the work file " + path);
        return false;
    }
    return true;
}

void DepthBody::runTest(const TestRow& test)
{
    ++m_number;
    const uint32_t runs = std::clamp<uint32_t>(m_env.runsPerTest, 1, kMaxRunsPerTest);
    std::vector<DepthFigures> figures;
    RunTotals totals;
    const DeviceCounters before = m_scope->deviceCounters();
    for (uint32_t run = 0; run < runs; ++run) {
        std::string name(test.caption);
        if (runs > 1) name += ", run " + std::to_string(run + 1) + " of " + std::to_string(runs);
        m_scope->testStarting(name, m_number, static_cast<int>(m_rows.size()));
        const uint64_t stream = uint64_t{kMaxRunsPerTest} * static_cast<uint64_t>(m_number) + run;
        // Fresh data for every run, so no drive can shortcut what it was given before.
        fillRandom(m_buffer.data(), bufferBytesOf(test),
                   streamSeed(m_outcome.seed, (uint64_t{1} << 40) + stream));
        DepthJob job;
        job.fd = m_file.fd();
        job.fileBytes = m_fileBytes;
        job.spec = test.depth;
        job.mixReadPercent = m_env.mixReadPercent;
        job.seed = streamSeed(m_outcome.seed, (uint64_t{2} << 40) + stream);
        job.warmupNs = uint64_t{m_env.warmupSeconds} * kNsPerSecond;
        job.durationNs = uint64_t{m_seconds} * kNsPerSecond;
        job.buffer = m_buffer.data();
        job.cancel = m_env.cancel;
        const DepthMeasurement measurement = m_engine->measure(job);
        if (measurement.cancelled || stopRequested()) {
            m_outcome.cancelled = true;
            return;
        }
        figures.push_back(depthFiguresOf(measurement));
        totals.readTransfers += measurement.readTransfers;
        totals.untimedTransfers += measurement.completed - measurement.transfers;
        totals.transfers += measurement.transfers;
        totals.latency.merge(measurement.latency);
        if (!measurement.operation.empty()) {
            totals.fault = TestFault{measurement.operation, m_ws.workFilePath(), measurement.error};
            break;  // a failed run ends the test with what was measured
        }
    }
    record(test, figures, totals, trafficBetween(before, m_scope->deviceCounters()));
}

void DepthBody::record(const TestRow& test, const std::vector<DepthFigures>& runs,
                       const RunTotals& totals, const DeviceTraffic& traffic)
{
    DepthTestRecord record;
    record.name = std::string(test.caption);
    record.score = test.score;
    record.runs = runs;
    record.figures = medianFigures(runs);
    record.latency = totals.latency;
    record.cacheBypassed = m_file.direct();
    record.traffic = traffic;
    TestCacheFacts cache;
    cache.fellBackToBuffered = !m_file.direct();
    cache.traffic = traffic;
    cache.readBytes = totals.readTransfers * test.depth.blockBytes;
    cache.writtenBytes = (totals.transfers - totals.readTransfers) * test.depth.blockBytes;
    const double readShare =
        totals.transfers
            ? static_cast<double>(totals.readTransfers) / static_cast<double>(totals.transfers)
            : (test.depth.direction == DepthDirection::Read ? 1.0 : 0.0);
    const uint64_t untimedBytes = totals.untimedTransfers * test.depth.blockBytes;
    cache.untimedReadBytes = static_cast<uint64_t>(readShare * static_cast<double>(untimedBytes));
    cache.untimedWrittenBytes = untimedBytes - cache.untimedReadBytes;
    cache.bytesPerSecond = record.figures.mbPerSec * 1e6;
    cache.dataJournalled = cache.writtenBytes > 0 && m_ws.files().journalsData(m_ws.workFilePath());
    if (test.readsWorkFile) {
        cache.residentShare = residentShare(m_ws.files(), m_ws.workFilePath());
    }
    if (test.depth.direction != DepthDirection::Read && !m_ws.copyOnWriteError().ok()) {
        cache.copyOnWriteError = errorText(m_ws.copyOnWriteError().code());
    }
    record.cache = judgeCache(m_outcome.storage, cache);
    if (totals.fault) m_outcome.failures.push_back(testFailure(record.name, *totals.fault));
    noteCache(m_outcome, record.name, record.cache);
    m_outcome.tests.push_back(record);
    m_host.testFinished(m_outcome.tests.back());
}

// A test refused before anything was written: it shows no figures.
void DepthBody::recordRefused(const TestRow& test, const std::string& message)
{
    m_scope->testStarting(std::string(test.caption), ++m_number, static_cast<int>(m_rows.size()));
    DepthTestRecord record;
    record.name = std::string(test.caption);
    record.score = test.score;
    record.cache = {CacheVerdict::Unverified, "the test did not run"};
    m_outcome.failures.push_back(spaceRefusal(record.name, m_scope->driveRoot(), message));
    m_outcome.tests.push_back(record);
    m_host.testFinished(m_outcome.tests.back());
}

}  // namespace

DepthFigures depthFiguresOf(const DepthMeasurement& measurement)
{
    DepthFigures figures;
    figures.transfers = measurement.transfers;
    figures.bytes = measurement.bytes;
    figures.readTransfers = measurement.readTransfers;
    figures.elapsedMs = static_cast<int64_t>(measurement.elapsedNs / 1000000);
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

double medianOf(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

DepthFigures medianFigures(const std::vector<DepthFigures>& runs)
{
    DepthFigures figures;
    for (const DepthFigures& run : runs) {
        figures.transfers += run.transfers;
        figures.bytes += run.bytes;
        figures.readTransfers += run.readTransfers;
        figures.elapsedMs += run.elapsedMs;
    }
    for (double DepthFigures::*figure :
         {&DepthFigures::mbPerSec, &DepthFigures::iops, &DepthFigures::meanLatencyUs,
          &DepthFigures::p50LatencyUs, &DepthFigures::p99LatencyUs, &DepthFigures::p999LatencyUs,
          &DepthFigures::maxLatencyUs}) {
        std::vector<double> values;
        values.reserve(runs.size());
        for (const DepthFigures& run : runs) values.push_back(run.*figure);
        figures.*figure = medianOf(std::move(values));
    }
    return figures;
}

FigureRange rangeOf(const std::vector<DepthFigures>& runs, double DepthFigures::*figure)
{
    if (runs.empty()) return {};
    const auto [lowest, highest] =
        std::minmax_element(runs.begin(), runs.end(), [figure](const auto& a, const auto& b) {
            return a.*figure < b.*figure;
        });
    return {(*lowest).*figure, (*highest).*figure};
}

DepthRunOutcome runDepthBenchmark(DepthRunHost& host, const RunRequest& request,
                                  const DepthRunEnvironment& env)
{
    DepthRunOutcome outcome;
    if (!request.driveRoot || !request.sizeMb || !request.seconds) return outcome;
    Workspace ws(env.files, env.tick);
    DepthBody body(request, env, host, ws, outcome);
    runInFrame(*request.driveRoot, ws, host, env, body, outcome);
    return outcome;
}

}  // namespace velmora
