// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/sustained/sustained_run.h"

#include <algorithm>

#include "engine/depth/seeded_random.h"
#include "engine/depth/transfer_setup.h"
#include "engine/platform/byte_units.h"
#include "engine/platform/page_kind.h"
#include "engine/run/run_messages.h"
#include "engine/run/workspace.h"
#include "engine/storage/device_counters.h"
#include "engine/sustained/interval_sample.h"

namespace velmora {

namespace {

constexpr uint64_t kNsPerMs = 1000000;
constexpr const char* kTestName = "Sustained write";
// The shortest interval a fast drive's write is cut into.
constexpr uint32_t kShortestIntervalMs = 10;
// What the intervals are cut for: a third more than a finding needs, as each
// interval moves a little more than its time (the transfers in flight at its
// end complete in it).
constexpr size_t kAimedSamples = kFewestSamplesToTell + kFewestSamplesToTell / 3;

// The next interval: the one asked for, or shorter while the rest of the
// phase, at the fastest speed seen so far and within the time left, would
// leave it with fewer than kAimedSamples samples (a fast drive writes a few
// GiB within seconds). The first is the shortest: no speed is known.
uint32_t nextIntervalMs(uint32_t askedMs, const std::vector<SustainedSample>& samples,
                        uint64_t bytesLeft, uint64_t msLeft)
{
    if (samples.size() >= kAimedSamples) return askedMs;
    if (samples.empty()) return std::min(askedMs, kShortestIntervalMs);
    double mbPerSec = 0;
    for (const SustainedSample& sample : samples) mbPerSec = std::max(mbPerSec, sample.mbPerSec);
    uint64_t leftMs = msLeft;
    if (mbPerSec > 0)
        leftMs = std::min(leftMs,
                          static_cast<uint64_t>(static_cast<double>(bytesLeft) / (mbPerSec * 1e3)));
    const uint64_t shareMs = leftMs / (kAimedSamples - samples.size());
    return static_cast<uint32_t>(
        std::clamp<uint64_t>(shareMs, std::min(askedMs, kShortestIntervalMs), askedMs));
}

// The sustained run's body: the work file written on and on, interval by
// interval, then read back where asked.
class SustainedBody final : public RunBody {
public:
    SustainedBody(const SustainedSettings& settings, const SustainedRunEnvironment& env,
                  SustainedRunHost& host, Workspace& ws, SustainedRunOutcome& outcome)
        : m_settings(settings), m_env(env), m_host(host), m_ws(ws), m_outcome(outcome)
    {
    }

    bool prepare(const RunScope&) override
    {
        m_outcome.seed = m_env.seed ? *m_env.seed : freshSeed();
        m_outcome.intervalMs = std::max<uint32_t>(m_settings.intervalMs, 1);
        return true;
    }
    void run(const RunScope& scope) override;

private:
    bool chooseTarget(const TransferSetup& setup);
    bool prepareTransfers(TransferSetup& setup);
    void write(TransferSetup& setup);
    void findSensors();
    // Writes (or reads) until `targetBlocks` have gone or the time limit; false when a transfer failed.
    bool phase(TransferSetup& setup, DepthDirection direction, uint64_t targetBlocks,
               std::vector<SustainedSample>& samples);
    void judge(const DeviceTraffic& traffic, uint64_t readBlocks, bool direct);

    const SustainedSettings& m_settings;
    const SustainedRunEnvironment& m_env;
    SustainedRunHost& m_host;
    Workspace& m_ws;
    SustainedRunOutcome& m_outcome;
    const RunScope* m_scope = nullptr;
    // What the write phase is known to have moved; it limits the read-back and feeds the cache
    // judgement.
    uint64_t m_writtenBlocks = 0;
};

void SustainedBody::run(const RunScope& scope)
{
    m_scope = &scope;
    TransferSetup setup(scope, m_env.engine, m_env.engineFactory);
    if (!chooseTarget(setup)) return;
    if (prepareTransfers(setup) && setup.openWorkFile()) write(setup);
    setup.removeWorkFile();
}

// The write, and the read-back where asked, on the open work file; what
// their samples show.
void SustainedBody::write(TransferSetup& setup)
{
    findSensors();
    const size_t intervals =
        size_t{m_settings.maxSeconds} * 1000 / m_outcome.intervalMs + 2 + kAimedSamples;
    m_outcome.samples.reserve(intervals);
    if (m_settings.readBack) m_outcome.readSamples.reserve(intervals);
    m_scope->testStarting(kTestName, 1, 1);
    m_host.writeStarting(m_outcome.targetBytes);
    const DeviceCounters before = m_scope->deviceCounters();
    const uint64_t targetBlocks = m_outcome.targetBytes / kMiB;
    uint64_t readBlocks = 0;
    // What a file system took into memory (one that refused unbuffered
    // I/O) must reach the drive too, or a failure there would pass unseen.
    const bool written = phase(setup, DepthDirection::Write, targetBlocks, m_outcome.samples) &&
                         setup.flushWorkFile();
    if (written) m_scope->proveDriveWrites(m_writtenBlocks * kMiB);
    if (written && m_settings.readBack && !m_outcome.cancelled) {
        phase(setup, DepthDirection::Read, std::min(m_writtenBlocks, targetBlocks),
              m_outcome.readSamples);
        if (!m_outcome.readSamples.empty())
            readBlocks = m_outcome.readSamples.back().bytesWritten / kMiB;
    }
    std::vector<double> warnings;
    for (const DriveSensor& sensor : m_outcome.sensors) warnings.push_back(sensor.warningCelsius);
    m_outcome.findings = findWriteCache(m_outcome.samples, warnings);
    if (!m_outcome.samples.empty())
        judge(trafficBetween(before, m_scope->deviceCounters()), readBlocks, setup.file().direct());
}

// The amount asked for, or the share of the free space above the reserve
// (at most 64 GiB), if the drive has room for it.
bool SustainedBody::chooseTarget(const TransferSetup& setup)
{
    const std::optional<uint64_t> target =
        setup.chooseAmount({m_settings.amountBytes, m_settings.percentFree, kMaxSustainedBytes},
                           kTestName, "sustained write");
    m_outcome.targetBytes = target.value_or(0);
    return target.has_value();
}

// The engine, and a 1 MiB buffer for each transfer in flight.
bool SustainedBody::prepareTransfers(TransferSetup& setup)
{
    if (!setup.makeEngine()) return false;
    m_outcome.engine = setup.engine().name();
    return setup.makeBuffer(uint64_t{std::max<uint32_t>(m_env.queueDepth, 1)} * kMiB);
}

void SustainedBody::findSensors()
{
    // Relies on m_outcome.storage being filled before run is called.
    m_outcome.sensors = driveSensors(bottomDevices(m_outcome.storage), m_env.sysRoot);
    // Cut before the first sample, because sampleOf fills one temperature slot per sensor.
    if (m_outcome.sensors.size() > kMaxDriveSensors) m_outcome.sensors.resize(kMaxDriveSensors);
}

bool SustainedBody::phase(TransferSetup& setup, DepthDirection direction, uint64_t targetBlocks,
                          std::vector<SustainedSample>& samples)
{
    const PageBuffer& buffer = setup.buffer();
    const uint32_t startMs = m_env.tick.nowMs();
    const uint64_t limitMs = uint64_t{m_settings.maxSeconds} * 1000;
    uint64_t blocks = 0;  // where the next interval starts
    uint64_t done = 0;    // moved by the intervals so far
    uint64_t interval = 0;
    while (blocks < targetBlocks) {
        if (m_scope->stopRequested()) {
            m_outcome.cancelled = true;
            return false;
        }
        const uint64_t elapsedMs = m_env.tick.nowMs() - startMs;
        if (elapsedMs >= limitMs) {
            if (direction == DepthDirection::Write) m_outcome.timeLimitReached = true;
            break;
        }
        const uint32_t intervalMs =
            nextIntervalMs(m_outcome.intervalMs, samples, (targetBlocks - blocks) * kMiB,
                           limitMs - elapsedMs);
        DepthJob job;
        job.fd = setup.file().fd();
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
        job.durationNs = uint64_t{intervalMs} * kNsPerMs;
        job.buffer = buffer.data();
        job.cancel = m_env.cancel;
        // Fresh data every interval, so no drive can shortcut what it was given before.
        if (direction == DepthDirection::Write)
            fillRandom(buffer.data(), buffer.sizeBytes(),
                       streamSeed(m_outcome.seed, (uint64_t{1} << 40) + interval));
        const DepthMeasurement m = setup.engine().measure(job);
        // After a failed transfer only the counted ones are sure to have gone.
        const uint64_t moved = m.operation.empty() ? m.issued : m.transfers;
        done += moved;
        blocks += m.issued;
        if (direction == DepthDirection::Write) m_writtenBlocks = done;
        ++interval;
        if (m.transfers > 0 || m.operation.empty()) {
            samples.push_back(intervalSample(m, moved, kMiB, done * kMiB,
                                             m_env.tick.nowMs() - startMs, m_outcome.sensors));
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

void SustainedBody::judge(const DeviceTraffic& traffic, uint64_t readBlocks, bool direct)
{
    m_outcome.cacheBypassed = direct;
    m_outcome.traffic = traffic;
    TestCacheFacts cache = workFileFacts(m_ws, direct, true, false);
    cache.traffic = traffic;
    cache.writtenBytes = m_writtenBlocks * kMiB;
    cache.readBytes = readBlocks * kMiB;
    cache.bytesPerSecond = m_outcome.findings.inCacheMbPerSec * 1e6;
    m_outcome.cache = judgeCache(m_outcome.storage, cache);
    noteCache(m_outcome, kTestName, m_outcome.cache);
}

}  // namespace

SustainedRunOutcome runSustainedWrite(SustainedRunHost& host, const RunRequest& request,
                                      const SustainedSettings& settings,
                                      const SustainedRunEnvironment& env)
{
    SustainedRunOutcome outcome;
    if (!request.driveRoot) return outcome;
    Workspace ws(env.files, env.tick);
    SustainedBody body(settings, env, host, ws, outcome);
    runInFrame(*request.driveRoot, ws, host, env, body, outcome);
    return outcome;
}

}  // namespace velmora
