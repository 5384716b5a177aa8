// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/sustained/sustained_run.h"

#include <algorithm>
#include <cmath>

#include "engine/depth/seeded_random.h"
#include "engine/platform/error_text.h"
#include "engine/platform/page_kind.h"
#include "engine/run/run_messages.h"
#include "engine/run/workspace.h"
#include "engine/storage/device_counters.h"
#include "engine/sustained/interval_sample.h"
#include "engine/sustained/write_setup.h"

namespace velmora {

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kNsPerMs = 1000000;
constexpr const char* kTestName = "Sustained write";

// The sustained run's body: the work file written on and on, interval by
// interval, then read back where asked.
class SustainedBody final : public RunBody {
public:
    SustainedBody(const SustainedRunEnvironment& env, SustainedRunHost& host, Workspace& ws,
                  SustainedRunOutcome& outcome)
        : m_env(env), m_host(host), m_ws(ws), m_outcome(outcome)
    {
    }

    bool prepare(const RunScope&) override
    {
        m_outcome.seed = m_env.seed ? *m_env.seed : freshSeed();
        m_outcome.intervalMs = std::max<uint32_t>(m_env.intervalMs, 1);
        return true;
    }
    void run(const RunScope& scope) override;

private:
    bool chooseTarget();
    bool makeEngineAndBuffer();
    bool openWorkFile();
    bool flushWorkFile();
    void findSensors();
    // Writes (or reads) until `targetBlocks` have gone or the time limit; false when a transfer failed.
    bool phase(DepthDirection direction, uint64_t targetBlocks,
               std::vector<SustainedSample>& samples);
    void judge(const DeviceTraffic& traffic, uint64_t readBlocks);
    void fail(const std::string& path, Errno error, const std::string& message) const
    {
        m_scope->fail(path, error, message);
    }

    const SustainedRunEnvironment& m_env;
    SustainedRunHost& m_host;
    Workspace& m_ws;
    SustainedRunOutcome& m_outcome;
    const RunScope* m_scope = nullptr;
    std::unique_ptr<DepthEngine> m_engine;
    PageBuffer m_buffer;
    FileHandle m_file;
    uint64_t m_writtenBlocks = 0;
};

void SustainedBody::run(const RunScope& scope)
{
    m_scope = &scope;
    if (!chooseTarget() || !makeEngineAndBuffer()) return;
    if (const Errno error = m_ws.createWorkFile(); !error.ok()) {
        fail(m_ws.workFilePath(), error, "Cannot create the work file " + m_ws.workFilePath());
        return;
    }
    if (openWorkFile()) {
        findSensors();
        const size_t intervals = size_t{m_env.maxSeconds} * 1000 / m_outcome.intervalMs + 2;
        m_outcome.samples.reserve(intervals);
        if (m_env.readBack) m_outcome.readSamples.reserve(intervals);
        scope.testStarting(kTestName, 1, 1);
        const DeviceCounters before = scope.deviceCounters();
        const uint64_t targetBlocks = m_outcome.targetBytes / kMiB;
        uint64_t readBlocks = 0;
        // What a file system took into memory (one that refused unbuffered
        // I/O) must reach the drive too, or a failure there would pass unseen.
        const bool written =
            phase(DepthDirection::Write, targetBlocks, m_outcome.samples) && flushWorkFile();
        if (written && m_env.readBack && !m_outcome.cancelled) {
            phase(DepthDirection::Read, std::min(m_writtenBlocks, targetBlocks),
                  m_outcome.readSamples);
            if (!m_outcome.readSamples.empty())
                readBlocks = m_outcome.readSamples.back().bytesWritten / kMiB;
        }
        std::vector<double> warnings;
        for (const DriveSensor& sensor : m_outcome.sensors)
            warnings.push_back(sensor.warningCelsius);
        m_outcome.findings = findWriteCache(m_outcome.samples, warnings);
        if (!m_outcome.samples.empty())
            judge(trafficBetween(before, scope.deviceCounters()), readBlocks);
    }
    m_file.close();  // every transfer has ended: the engines return only then
    (void)m_ws.deleteWorkFile();
}

// The amount asked for, or the share of the free space above the reserve
// (at most 64 GiB), if the drive has room for it.
bool SustainedBody::chooseTarget()
{
    const std::optional<uint64_t> target =
        chooseWriteTarget(*m_scope, m_ws.files(),
                          {m_env.amountBytes, m_env.percentFree, kMaxSustainedBytes}, kTestName,
                          "sustained write");
    m_outcome.targetBytes = target.value_or(0);
    return target.has_value();
}

bool SustainedBody::makeEngineAndBuffer()
{
    if (!makeEngineAndBuffers(*m_scope, m_ws.files(), m_env.engineFactory, m_env.engine,
                              m_env.queueDepth, &m_engine, &m_buffer))
        return false;
    m_outcome.engine = m_engine->name();
    return true;
}

bool SustainedBody::openWorkFile()
{
    const std::string& path = m_ws.workFilePath();
    m_file = m_ws.files().open(path, Access::ReadWrite, Disposition::OpenExisting, true);
    if (m_file.valid()) return true;
    fail(path, m_file.error(), "Cannot open the work file " + path);
    return false;
}

bool SustainedBody::flushWorkFile()
{
    const Errno error = m_ws.files().flush(m_file);
    if (error.ok()) return true;
    fail(m_ws.workFilePath(), error, "Cannot write the work file " + m_ws.workFilePath());
    return false;
}

void SustainedBody::findSensors()
{
    m_outcome.sensors = driveSensors(bottomDevices(m_outcome.storage), m_env.sysRoot);
    if (m_outcome.sensors.size() > kMaxDriveSensors) m_outcome.sensors.resize(kMaxDriveSensors);
}

bool SustainedBody::phase(DepthDirection direction, uint64_t targetBlocks,
                          std::vector<SustainedSample>& samples)
{
    const uint32_t startMs = m_env.tick.nowMs();
    const uint64_t limitMs = uint64_t{m_env.maxSeconds} * 1000;
    uint64_t blocks = 0;  // where the next interval starts
    uint64_t done = 0;    // moved by the intervals so far
    uint64_t interval = 0;
    while (blocks < targetBlocks) {
        if (m_scope->stopRequested()) {
            m_outcome.cancelled = true;
            return false;
        }
        if (m_env.tick.nowMs() - startMs >= limitMs) {
            if (direction == DepthDirection::Write) m_outcome.timeLimitReached = true;
            break;
        }
        DepthJob job;
        job.fd = m_file.fd();
        job.fileBytes = targetBlocks * kMiB;
        job.spec = {static_cast<uint32_t>(kMiB),
                    DepthPattern::Sequential,
                    direction,
                    std::max<uint32_t>(m_env.queueDepth, 1),
                    1,
                    false,
                    kTestName,
                    "sustained"};
        job.seed = streamSeed(m_outcome.seed, interval);
        job.startBlock = blocks;
        job.blockLimit = targetBlocks;
        job.durationNs = uint64_t{m_outcome.intervalMs} * kNsPerMs;
        job.buffer = m_buffer.data();
        job.cancel = m_env.cancel;
        // Fresh data every interval, so no drive can shortcut what it was given before.
        if (direction == DepthDirection::Write)
            fillRandom(m_buffer.data(), m_buffer.sizeBytes(),
                       streamSeed(m_outcome.seed, (uint64_t{1} << 40) + interval));
        const DepthMeasurement m = m_engine->measure(job);
        // After a failed transfer only the counted ones are sure to have gone.
        const uint64_t moved = m.operation.empty() ? m.issued : m.transfers;
        done += moved;
        blocks += m.issued;
        if (direction == DepthDirection::Write) m_writtenBlocks = done;
        ++interval;
        if (m.transfers > 0 || m.operation.empty()) {
            const auto endMs = static_cast<int64_t>(m_env.tick.nowMs() - startMs);
            samples.push_back(intervalSample(m, moved, static_cast<uint32_t>(kMiB), done * kMiB,
                                             endMs, m_outcome.sensors));
            m_host.sampleTaken(samples.back(), direction == DepthDirection::Read);
        }
        if (!m.operation.empty()) {
            const TestFault fault{m.operation, m_ws.workFilePath(), m.error};
            m_outcome.failures.push_back(testFailure(kTestName, fault));
            return false;
        }
        if (m.cancelled) {
            m_outcome.cancelled = true;
            return false;
        }
    }
    return true;
}

void SustainedBody::judge(const DeviceTraffic& traffic, uint64_t readBlocks)
{
    m_outcome.cacheBypassed = m_file.direct();
    m_outcome.traffic = traffic;
    TestCacheFacts cache;
    cache.fellBackToBuffered = !m_file.direct();
    cache.traffic = traffic;
    cache.writtenBytes = m_writtenBlocks * kMiB;
    cache.readBytes = readBlocks * kMiB;
    cache.bytesPerSecond = m_outcome.findings.inCacheMbPerSec * 1e6;
    cache.dataJournalled = m_ws.files().journalsData(m_ws.workFilePath());
    if (!m_ws.copyOnWriteError().ok())
        cache.copyOnWriteError = errorText(m_ws.copyOnWriteError().code());
    m_outcome.cache = judgeCache(m_outcome.storage, cache);
    noteCache(m_outcome, kTestName, m_outcome.cache);
}

}  // namespace

SustainedRunOutcome runSustainedWrite(SustainedRunHost& host, const RunRequest& request,
                                      const SustainedRunEnvironment& env)
{
    SustainedRunOutcome outcome;
    if (!request.driveRoot) return outcome;
    Workspace ws(env.files, env.tick);
    SustainedBody body(env, host, ws, outcome);
    runInFrame(*request.driveRoot, ws, host, env, body, outcome);
    return outcome;
}

}  // namespace velmora
