// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/depth/depth_run.h"

#include <algorithm>
#include <cerrno>

#include "engine/depth/seeded_random.h"
#include "engine/depth/transfer_setup.h"
#include "engine/platform/byte_units.h"
#include "engine/platform/page_kind.h"
#include "engine/platform/write_progress.h"
#include "engine/run/run_messages.h"
#include "engine/run/workspace.h"

namespace velmora {

namespace {

// Measures the selected depth tests on one work file and turns the measurements into records.
// runDepthBenchmark builds a DepthBody and hands it to the run frame; the body refuses its tests
// when space is short, and otherwise prepares engine and buffer, writes the file and goes through
// its rows. For each row, measureRun fills a job and adds to the figures and totals until a fault
// or the repeat or steady-state rule ends the loop, then record combines them. One buffer serves
// both the file's writing and the tests. The random streams derive from the outcome's seed, so
// prepare has to set it before run.
constexpr uint64_t kNsPerSecond = 1000000000;
// Must divide 1 MiB exactly, because writeWorkFile cuts each freshly filled MiB into transfers of
// this size, eight of them.
constexpr uint32_t kPreconditionBlockBytes = 128 * 1024;

// The transfer buffers a row needs: one block per slot of every thread.
uint64_t bufferBytesOf(const TestRow& row)
{
    // Widening the first factor keeps the product in 64 bits from the first multiplication. RND4K
    // Q32T16 gives 16 * 32 * 4096 bytes, which is 2 MiB.
    return uint64_t{row.depth.threads} * row.depth.queueDepth * row.depth.blockBytes;
}

// Takes the vector by value because combinedFigures expects that signature, which lets this and
// medianOf be exchanged. No values give 0 instead of a division by zero.
double meanOf(std::vector<double> values)
{
    double sum = 0;
    for (const double value : values) sum += value;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// Runs' figures as one: the counts and the timed intervals of `runs` summed,
// each rate and latency the `combine` of `rateRuns`'.
DepthFigures combinedFigures(const std::vector<DepthFigures>& runs,
                             const std::vector<DepthFigures>& rateRuns,
                             double (*combine)(std::vector<double>))
{
    DepthFigures figures;
    for (const DepthFigures& run : runs) {
        figures.transfers += run.transfers;
        figures.bytes += run.bytes;
        figures.readTransfers += run.readTransfers;
        figures.elapsedMs += run.elapsedMs;
    }
    // Rates and latencies are combined run by run, not recomputed from the sums above, so mbPerSec
    // need not equal bytes over elapsedMs. Two rounds with a p99 of 100 and 300 µs average to 200
    // µs, whatever their transfer counts.
    for (double DepthFigures::*figure :
         {&DepthFigures::mbPerSec, &DepthFigures::iops, &DepthFigures::meanLatencyUs,
          &DepthFigures::p50LatencyUs, &DepthFigures::p99LatencyUs, &DepthFigures::p999LatencyUs,
          &DepthFigures::maxLatencyUs})
        figures.*figure = combine(figureValues(rateRuns, figure));
    return figures;
}

// The queue-depth run's body: the work file written once, then each
// selected test on it with the engine.
class DepthBody final : public RunBody {
public:
    DepthBody(const DepthSettings& settings, const DepthRunEnvironment& env, DepthRunHost& host,
              Workspace& ws, DepthRunOutcome& outcome)
        : m_host(host),
          m_settings(settings),
          m_env(env),
          m_ws(ws),
          m_outcome(outcome),
          m_fileBytes(uint64_t{settings.sizeMb.value_or(0)} * kMiB)
    {
        // m_rows keeps the run order and holds pointers, so the rows behind env.tests must outlive
        // the body. Its size is also the total shown with each test's number.
        for (const TestRow* row : singleTestsInRunOrder(m_env.tests)) {
            if (row->kind == TestKind::Depth && (settings.mask & row->maskBit))
                m_rows.push_back(row);
        }
    }

    bool prepare(const RunScope& scope) override;
    void run(const RunScope& scope) override;

private:
    bool prepareTransfers(TransferSetup& setup);
    bool writeWorkFile(TransferSetup& setup);
    void runTest(const TestRow& test, TransferSetup& setup);
    // What a test's runs moved together, and the fault that ended them.
    struct RunTotals {
        uint64_t transfers = 0;
        uint64_t readTransfers = 0;
        uint64_t untimedTransfers = 0;  // the warm-up's, those done after the time, failed ones
        LatencyHistogram latency;
        std::optional<TestFault> fault;
    };
    bool measureRun(const TestRow& test, TransferSetup& setup, uint32_t run,
                    std::vector<DepthFigures>& figures, RunTotals& totals);
    bool anotherRunDue(const std::vector<DepthFigures>& figures) const;
    std::string runName(const TestRow& test, uint32_t run) const;
    void noteUnsettled();
    void record(const TestRow& test, const std::vector<DepthFigures>& runs, const RunTotals& totals,
                const DeviceTraffic& traffic, bool direct);
    void recordRefused(const TestRow& test, const std::string& message);
    void fail(const std::string& path, Errno error, const std::string& message) const
    {
        m_scope->fail(path, error, message);
    }
    bool stopRequested() const { return m_scope->stopRequested(); }

    DepthRunHost& m_host;
    const DepthSettings& m_settings;
    const DepthRunEnvironment& m_env;
    Workspace& m_ws;
    DepthRunOutcome& m_outcome;
    // Null until run sets it, so stopRequested and whatever else uses the scope must not be called
    // from prepare.
    const RunScope* m_scope = nullptr;
    std::vector<const TestRow*> m_rows;
    const uint64_t m_fileBytes;
    // The current test's number, counted from 1. Refused tests raise it too, and streamOf uses it
    // to keep the tests' random streams apart.
    int m_number = 0;
};

bool DepthBody::prepare(const RunScope&)
{
    // The seed in use goes into the outcome, and later streamSeed calls read it from there, so a
    // fresh seed is drawn once per run and can be given again to repeat its offsets and data.
    m_outcome.seed = m_env.seed ? *m_env.seed : freshSeed();
    m_outcome.mixReadPercent = m_settings.mixReadPercent.value_or(0);
    return true;
}

// Makes, writes and tests the work file, and removes it again.
void DepthBody::run(const RunScope& scope)
{
    m_scope = &scope;
    // Checked before any TransferSetup exists, so the early return leaves no work file to remove.
    // Each selected test still gets a record and a failure.
    if (const auto shortage =
            scope.spaceShortage(m_fileBytes, "the " + mbText(m_fileBytes) + " work file")) {
        for (const TestRow* test : m_rows) recordRefused(*test, *shortage);
        return;
    }
    TransferSetup setup(scope, m_env.engine, m_env.engineFactory);
    // The order matters: the engine and buffer come first, then the file, then its contents. The
    // first step to fail skips the rest and all the tests, but control still reaches
    // removeWorkFile below.
    if (prepareTransfers(setup) && setup.openWorkFile() && writeWorkFile(setup)) {
        for (const TestRow* test : m_rows) {
            if (stopRequested()) break;
            runTest(*test, setup);
        }
    }
    setup.removeWorkFile();
    noteUnsettled();
}

// The engine, and one buffer for the whole run, as large as the largest test
// needs and at least 1 MiB for writing the work file.
bool DepthBody::prepareTransfers(TransferSetup& setup)
{
    if (!setup.makeEngine()) return false;
    m_outcome.engine = setup.engine().name();
    uint64_t bytes = kMiB;
    // SEQ1M Q8T1 raises this to 8 MiB, whereas RND4K Q1T1 alone needs 4 KiB and leaves the 1 MiB
    // that writeWorkFile fills at a time.
    for (const TestRow* test : m_rows) bytes = std::max(bytes, bufferBytesOf(*test));
    if (!setup.makeBuffer(bytes)) return false;
    const PageBuffer& buffer = setup.buffer();
    // Stream 0 belongs to this first fill; the work file's streams start at 1.
    fillRandom(buffer.data(), buffer.sizeBytes(), streamSeed(m_outcome.seed, 0));
    m_outcome.bufferBytes = buffer.sizeBytes();
    m_outcome.bufferMemory = pageKindText(buffer.data());
    return true;
}

// The whole work file written once, untimed, with fresh random data in every
// MiB, so the read tests read written blocks and not allocated extents; to
// precondition, twice in 128 KiB transfers, as the workload-independent
// preconditioning of SNIA's PTS writes a drive (which is not purged first).
bool DepthBody::writeWorkFile(TransferSetup& setup)
{
    const uint32_t passes = m_settings.precondition ? 2 : 1;
    const uint32_t blockBytes = m_settings.precondition ? kPreconditionBlockBytes : kMiB;
    unsigned char* buffer = setup.buffer().data();
    for (uint32_t pass = 0; pass < passes; ++pass) {
        // The writes below pass no offset and follow the file's position, so the second pass must
        // rewind or it would append instead of overwriting.
        if (pass > 0) m_ws.files().seek(setup.file(), 0);
        for (uint64_t written = 0; written < m_fileBytes; written += kMiB) {
            if (stopRequested()) return false;
            // The pass sits above bit 36 and the MiB's index plus 1 below it: pass 1, MiB 0 uses
            // stream 2^36 + 1. The size in MiB has 32 bits, so the index cannot run into the pass,
            // and the two passes write different data.
            fillRandom(buffer, kMiB,
                       streamSeed(m_outcome.seed, (uint64_t{pass} << 36) + 1 + written / kMiB));
            // One transfer of 1 MiB normally, eight of 128 KiB when preconditioning.
            for (uint32_t at = 0; at < kMiB; at += blockBytes) {
                uint32_t doneBytes = 0;
                const Errno error =
                    m_ws.files().write(setup.file(), buffer + at, blockBytes, &doneBytes);
                // The byte count is passed along with the error because a write can report no
                // error and still move fewer bytes than asked, while the loop advances by a whole
                // block.
                if (const Errno failed = writeProgress(error, doneBytes); !failed.ok()) {
                    setup.writeFailed(failed);
                    return false;
                }
            }
        }
    }
    // Reached only when each pass has been written in full; a stop or a failed write returns
    // earlier and leaves the flag unset.
    m_outcome.preconditioned = m_settings.precondition;
    return setup.flushWorkFile();
}

// Until stable, the tests whose runs did not settle are named after the run.
void DepthBody::noteUnsettled()
{
    std::vector<std::string> unsettled;
    for (const DepthTestRecord& record : m_outcome.tests)
        if (record.settled == false) unsettled.push_back(record.name);
    if (const auto notice = unsettledNotice(repeatPlanOf(m_settings), unsettled))
        m_outcome.notices.push_back(*notice);
}

// The stream of a test's run (or round): a run's as the first versions
// numbered them, a round's apart from every run's.
uint64_t streamOf(int number, uint32_t run, bool round)
{
    const auto test = static_cast<uint64_t>(number);
    // A test's numbers form a block of their own: test 2's first round gets 2^32 + 2 *
    // kMostSteadyRounds. The limit in anotherRunDue keeps run below kMostSteadyRounds, so a round
    // never reaches test 3's block.
    return round ? (uint64_t{1} << 32) + uint64_t{kMostSteadyRounds} * test + run
                 : uint64_t{kMaxRunsPerTest} * test + run;
}

// After the runs measured so far: another is due.
bool DepthBody::anotherRunDue(const std::vector<DepthFigures>& figures) const
{
    // The qualified name is needed: inside the class, a plain anotherRunDue would find this member
    // and not the repeat plan's function. That plan judges MB/s, while steady state below judges
    // IOPS.
    if (!m_settings.steadyState)
        return velmora::anotherRunDue(repeatPlanOf(m_settings),
                                      figureValues(figures, &DepthFigures::mbPerSec));
    // The limit ends a test whose IOPS never settle; its rounds so far are still recorded.
    return figures.size() < kMostSteadyRounds &&
           !steadyStateOf(figureValues(figures, &DepthFigures::iops)).reached;
}

// Here run counts from 1, while measureRun and streamOf count from 0.
std::string DepthBody::runName(const TestRow& test, uint32_t run) const
{
    if (!m_settings.steadyState) return runCaption(test.caption, run, repeatPlanOf(m_settings));
    return std::string(test.caption) + ", round " + std::to_string(run) + " of at most " +
           std::to_string(kMostSteadyRounds);
}

// One run of the test, its figures and totals added; false when it was stopped.
bool DepthBody::measureRun(const TestRow& test, TransferSetup& setup, uint32_t run,
                           std::vector<DepthFigures>& figures, RunTotals& totals)
{
    m_scope->testStarting(runName(test, run + 1), m_number, static_cast<int>(m_rows.size()));
    // One number serves two purposes: the data fill adds it to 2^40 and the job's seed to 2^41.
    // The work file's streams stay below 2^37, so the three ranges do not meet.
    const uint64_t stream = streamOf(m_number, run, m_settings.steadyState);
    // Fresh data for every run, so no drive can shortcut what it was given before.
    fillRandom(setup.buffer().data(), bufferBytesOf(test),
               streamSeed(m_outcome.seed, (uint64_t{1} << 40) + stream));
    DepthJob job;
    job.fd = setup.file().fd();
    job.fileBytes = m_fileBytes;
    job.spec = test.depth;
    job.mixReadPercent = m_outcome.mixReadPercent;
    job.seed = streamSeed(m_outcome.seed, (uint64_t{2} << 40) + stream);
    // Rounds follow each other as one workload: the warm-up comes before the first alone.
    const bool warmUp = !m_settings.steadyState || run == 0;
    job.warmupNs = warmUp ? uint64_t{m_settings.warmupSeconds} * kNsPerSecond : 0;
    job.durationNs = uint64_t{m_settings.seconds.value_or(0)} * kNsPerSecond;
    job.buffer = setup.buffer().data();
    job.cancel = m_env.cancel;
    const DepthMeasurement measurement = setup.engine().measure(job);
    // Tested before anything is added, so an interrupted run leaves no figures. runTest then
    // returns without a record, which drops the test's earlier runs as well.
    if (measurement.cancelled || stopRequested()) {
        m_outcome.cancelled = true;
        return false;
    }
    figures.push_back(depthFiguresOf(measurement));
    totals.readTransfers += measurement.readTransfers;
    // The completed count includes the transfers outside the timed interval: 10,000 completed with
    // 9,200 counted adds 800 here. record uses the sum to estimate the untimed bytes for the cache
    // verdict.
    totals.untimedTransfers += measurement.completed - measurement.transfers;
    totals.transfers += measurement.transfers;
    totals.latency.merge(measurement.latency);
    // A failed run ends the test with what was measured.
    if (!measurement.operation.empty())
        totals.fault = TestFault{measurement.operation, m_ws.workFilePath(), measurement.error};
    // True even after a fault, since false means stopped and discards the test. runTest reads
    // totals.fault to end the loop and still record what was measured.
    return true;
}

void DepthBody::runTest(const TestRow& test, TransferSetup& setup)
{
    ++m_number;
    std::vector<DepthFigures> figures;
    RunTotals totals;
    const DeviceCounters before = m_scope->deviceCounters();
    // A run is measured before any rule is asked, so record receives at least one set of figures.
    for (uint32_t run = 0;; ++run) {
        if (!measureRun(test, setup, run, figures, totals)) return;
        if (totals.fault || !anotherRunDue(figures)) break;
    }
    record(test, figures, totals, trafficBetween(before, m_scope->deviceCounters()),
           setup.file().direct());
}

void DepthBody::record(const TestRow& test, const std::vector<DepthFigures>& runs,
                       const RunTotals& totals, const DeviceTraffic& traffic, bool direct)
{
    DepthTestRecord record;
    record.name = std::string(test.caption);
    record.score = test.score;
    record.runs = runs;
    if (m_settings.steadyState) {
        // Both record.runs and record.steady must be set before figureRuns reads them to choose
        // the window whose rounds are averaged.
        record.steady = steadyStateOf(figureValues(runs, &DepthFigures::iops));
        // The counts are of every round, as the latencies are.
        record.figures = combinedFigures(runs, figureRuns(record), meanOf);
    } else {
        record.figures = medianFigures(runs);
    }
    const RepeatPlan plan = repeatPlanOf(m_settings);
    // Left empty for steady state and after a fault, because then the until-stable rule did not
    // decide the end of the test.
    if (plan.untilStablePercent && !m_settings.steadyState && !totals.fault)
        record.settled = settled(plan, figureValues(runs, &DepthFigures::mbPerSec));
    record.latency = totals.latency;
    record.cacheBypassed = direct;
    record.traffic = traffic;
    // Counted transfers that were not reads were writes, all of one block size: 1,000 transfers of
    // 4 KiB with 700 reads give 300 * 4096 = 1,228,800 bytes written.
    const uint64_t writtenBytes = (totals.transfers - totals.readTransfers) * test.depth.blockBytes;
    TestCacheFacts cache = workFileFacts(m_ws, direct, writtenBytes > 0, test.readsWorkFile);
    cache.traffic = traffic;
    cache.readBytes = totals.readTransfers * test.depth.blockBytes;
    cache.writtenBytes = writtenBytes;
    // Untimed transfers are not counted by direction, so they are split in the proportion of the
    // counted ones. When nothing was counted, the direction decides: 1 for Read, 0 for Write and
    // Mix.
    const double readShare =
        totals.transfers
            ? static_cast<double>(totals.readTransfers) / static_cast<double>(totals.transfers)
            : (test.depth.direction == DepthDirection::Read ? 1.0 : 0.0);
    const uint64_t untimedBytes = totals.untimedTransfers * test.depth.blockBytes;
    // With a read share of 0.75 and 100 untimed transfers of 4 KiB, 307,200 of the 409,600 bytes
    // count as read. The written part below is the remainder, so rounding loses no byte.
    cache.untimedReadBytes = static_cast<uint64_t>(readShare * static_cast<double>(untimedBytes));
    cache.untimedWrittenBytes = untimedBytes - cache.untimedReadBytes;
    cache.bytesPerSecond = record.figures.mbPerSec * 1e6;
    record.cache = judgeCache(m_outcome.storage, cache);
    if (totals.fault) m_outcome.failures.push_back(testFailure(record.name, *totals.fault));
    noteCache(m_outcome, record.name, record.cache);
    m_outcome.tests.push_back(record);
    // The host gets the stored record, not the local one. The reference holds only until the next
    // push_back, which may move the elements.
    m_host.testFinished(m_outcome.tests.back());
}

// A test refused before anything was written: it shows no figures.
void DepthBody::recordRefused(const TestRow& test, const std::string& message)
{
    // A refused test is still announced and finished, so the host sees the same pair of calls as
    // for a measured one.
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
    // Cut to whole milliseconds for display and summing; the rates below use the full nanoseconds.
    figures.elapsedMs = static_cast<int64_t>(measurement.elapsedNs / 1000000);
    // Without a timed interval the rates keep their zeros instead of dividing by zero.
    if (measurement.elapsedNs > 0) {
        const double seconds = static_cast<double>(measurement.elapsedNs) / 1e9;
        // 500,000 transfers of 4 KiB in 5 s are 2,048,000,000 bytes, giving 409.6 MB/s and 100,000
        // IOPS.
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

DepthFigures medianFigures(const std::vector<DepthFigures>& runs)
{
    return combinedFigures(runs, runs, medianOf);
}

std::vector<DepthFigures> figureRuns(const std::vector<DepthFigures>& runs,
                                     const std::optional<SteadyState>& steady)
{
    // Steady state that found no window falls back to all the rounds.
    if (!steady || !steady->window) return runs;
    // lastRound counts from 1, so it also serves as the exclusive end. Were the window 5 rounds, a
    // lastRound of 8 would select indices 3 to 7, the fourth to eighth rounds. The minimum keeps
    // the iterators inside the vector.
    const size_t last = std::min(steady->window->lastRound, runs.size());
    const size_t first = last >= kSteadyWindowRounds ? last - kSteadyWindowRounds : 0;
    return {runs.begin() + static_cast<long>(first), runs.begin() + static_cast<long>(last)};
}

std::vector<DepthFigures> figureRuns(const DepthTestRecord& record)
{
    return figureRuns(record.runs, record.steady);
}

std::vector<double> figureValues(const std::vector<DepthFigures>& runs,
                                 double DepthFigures::*figure)
{
    std::vector<double> values;
    values.reserve(runs.size());
    for (const DepthFigures& run : runs) values.push_back(run.*figure);
    return values;
}

RepeatPlan repeatPlanOf(const DepthSettings& settings)
{
    return {settings.runsPerTest, settings.untilStablePercent};
}

FigureRange rangeOf(const std::vector<DepthFigures>& runs, double DepthFigures::*figure)
{
    // Needed before the search: for an empty vector minmax_element returns end iterators, which
    // must not be dereferenced.
    if (runs.empty()) return {};
    const auto [lowest, highest] =
        std::minmax_element(runs.begin(), runs.end(), [figure](const auto& a, const auto& b) {
            return a.*figure < b.*figure;
        });
    return {(*lowest).*figure, (*highest).*figure};
}

DepthRunOutcome runDepthBenchmark(DepthRunHost& host, const RunRequest& request,
                                  const DepthSettings& settings, const DepthRunEnvironment& env)
{
    DepthRunOutcome outcome;
    // Past this check size and seconds are present, so the value_or(0) fallbacks in DepthBody do
    // not come into play.
    if (!request.driveRoot || !settings.sizeMb || !settings.seconds) return outcome;
    Workspace ws(env.files, env.tick);
    // The body keeps references to the arguments and to ws and outcome, so these must stay alive
    // until runInFrame returns.
    DepthBody body(settings, env, host, ws, outcome);
    runInFrame(*request.driveRoot, ws, host, env, body, outcome);
    return outcome;
}

}  // namespace velmora
