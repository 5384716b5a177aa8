// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/classic/classic_run.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <string>

#include "engine/classic/bench_workspace.h"
#include "engine/classic/copy_tests.h"
#include "engine/classic/drive_tests.h"
#include "engine/platform/byte_units.h"
#include "engine/run/run_messages.h"

namespace velmora {

namespace {

// The rows of the run's kind in run order.
std::vector<const TestRow*> rowsOfKind(TestTable tests, TestKind kind)
{
    std::vector<const TestRow*> rows;
    for (const TestRow* row : singleTestsInRunOrder(tests)) {
        if (row->kind == kind) rows.push_back(row);
    }
    return rows;
}

bool averagesOnlyDriveTests(const TestRow& composite, TestTable tests)
{
    for (const TestRow& member : tests) {
        if (isMemberOf(member, composite) && member.kind != TestKind::Drive) return false;
    }
    return true;
}

// The classic run's body: the drive tests on the work file, then the copy
// tests, with their scores stored in the host as each test ends.
class ClassicBody final : public RunBody {
public:
    ClassicBody(RunHost& host, const ClassicSettings& settings, const RunEnvironment& env,
                BenchWorkspace& ws, RunOutcome& outcome)
        : m_host(host),
          m_mask(settings.mask),
          m_sizeMb(settings.sizeMb.value_or(0)),
          m_env(env),
          m_ws(ws),
          m_outcome(outcome)
    {
        if (usesChosenCopySize()) m_chosenCopyBytes = settings.copySizeBytes;
        m_count = countTestsThatRun();
    }

    bool prepare(const RunScope& scope) override;
    void run(const RunScope& scope) override;

private:
    bool usesChosenCopySize() const;
    bool willRun(const TestRow& test) const;
    int countTestsThatRun() const;
    void runDriveTests(uint32_t sizeMb);
    void runCopyTests(bool opsPerMin);
    bool stopRequested() { return m_scope->stopRequested(); }
    std::optional<std::string> copySpaceShortage(const TestRow& test, uint32_t fileBytes);
    void recordRefused(const TestRow& test, const std::string& message);
    void record(const TestRow& test, uint64_t bytes, uint32_t passes, int32_t elapsedMs,
                const TestCacheFacts& cache, const TestFault& fault);
    void recomputeComposites(bool driveTestsOnly);

    RunHost& m_host;
    const uint32_t m_mask;
    const uint32_t m_sizeMb;
    const RunEnvironment& m_env;
    BenchWorkspace& m_ws;
    RunOutcome& m_outcome;
    const RunScope* m_scope = nullptr;
    std::optional<uint32_t> m_chosenCopyBytes;  // the copy-size list's choice
    int m_count = 0;                            // the tests that run, for "(k/n)"
    int m_number = 0;
};

bool ClassicBody::prepare(const RunScope& scope)
{
    if (m_ws.hasBuffer()) return true;
    RunFailure failure = runLevelFailure("", Errno(ENOMEM), "");
    failure.message = "Cannot allocate the 1 MiB data buffer: out of memory";
    scope.end().failures.push_back(failure);
    return false;
}

void ClassicBody::run(const RunScope& scope)
{
    m_scope = &scope;
    // A work file that cannot be made or removed shows in the tests that use it.
    (void)m_ws.createWorkFile();
    scope.noteWorkFileBlocks();
    runDriveTests(m_sizeMb);
    recomputeComposites(true);
    (void)m_ws.deleteWorkFile();  // a work file left behind fails the directory's removal
    runCopyTests(m_host.unitsOpsPerMin());
    recomputeComposites(false);
}

// Whether a selected copy test takes its file size from the copy-size list.
bool ClassicBody::usesChosenCopySize() const
{
    for (const TestRow* test : rowsOfKind(m_env.tests, TestKind::Copy)) {
        if ((m_mask & test->maskBit) && test->copyFileBytes == 0) return true;
    }
    return false;
}

// A selected test runs, except a copy test of the chosen size when no size is chosen.
bool ClassicBody::willRun(const TestRow& test) const
{
    if (!(m_mask & test.maskBit)) return false;
    return test.kind != TestKind::Copy || test.copyFileBytes != 0 || m_chosenCopyBytes.has_value();
}

int ClassicBody::countTestsThatRun() const
{
    int count = 0;
    for (const TestRow* test : singleTestsInRunOrder(m_env.tests)) count += willRun(*test) ? 1 : 0;
    return count;
}

// A copy test holds two files of its size at a time.
std::optional<std::string> ClassicBody::copySpaceShortage(const TestRow& test, uint32_t fileBytes)
{
    return m_scope->spaceShortage(uint64_t{2} * fileBytes, "the " + std::string(test.caption) +
                                                               " copy test (two " +
                                                               sizeText(fileBytes) + " files)");
}

// A test refused before it wrote anything: its score shows 0.
void ClassicBody::recordRefused(const TestRow& test, const std::string& message)
{
    if (test.kind == TestKind::Copy) m_host.setPair(test.score, 0, 0);
    m_host.setValue(test.score, 0);
    const RunFailure failure =
        spaceRefusal(std::string(test.caption), m_scope->driveRoot(), message);
    TestRecord record;
    record.name = failure.test;
    record.score = test.score;
    record.cache = {CacheVerdict::Unverified, "the test did not run"};
    m_outcome.tests.push_back(record);
    m_outcome.failures.push_back(failure);
}

void ClassicBody::runDriveTests(uint32_t sizeMb)
{
    const std::optional<std::string> shortage =
        m_scope->spaceShortage(uint64_t{sizeMb} * kMiB,
                               "the " + mbText(uint64_t{sizeMb} * kMiB) + " work file");
    for (const TestRow* test : rowsOfKind(m_env.tests, TestKind::Drive)) {
        if (!willRun(*test)) continue;
        if (stopRequested()) return;
        m_scope->testStarting(std::string(test->caption), ++m_number, m_count);
        if (shortage) {
            recordRefused(*test, *shortage);
            continue;
        }
        const DeviceCounters before = m_scope->deviceCounters();
        const DriveTestResult result = test->drive(m_ws, sizeMb);
        if (stopRequested()) return;
        m_host.setValue(test->score, static_cast<int32_t>(static_cast<uint32_t>(result.kbPerSec)));
        TestCacheFacts cache =
            workFileFacts(m_ws, result.cacheBypassed, !test->readsWorkFile, test->readsWorkFile);
        cache.traffic = trafficBetween(before, m_scope->deviceCounters());
        (test->readsWorkFile ? cache.readBytes : cache.writtenBytes) = result.bytes;
        // The slowest rate the whole-millisecond timing allows.
        cache.bytesPerSecond =
            static_cast<double>(result.bytes) * 1000.0 / (std::max(result.elapsedMs, 0) + 1);
        record(*test, result.bytes, result.passes, result.elapsedMs, cache, result.fault);
    }
}

void ClassicBody::runCopyTests(bool opsPerMin)
{
    for (const TestRow* test : rowsOfKind(m_env.tests, TestKind::Copy)) {
        if (!willRun(*test)) continue;
        if (stopRequested()) return;
        const uint32_t fileBytes =
            test->copyFileBytes != 0 ? test->copyFileBytes : *m_chosenCopyBytes;
        m_scope->testStarting(std::string(test->caption), ++m_number, m_count);
        if (const auto shortage = copySpaceShortage(*test, fileBytes)) {
            recordRefused(*test, *shortage);
            continue;
        }
        const DeviceCounters before = m_scope->deviceCounters();
        const CopyResult result = copyTest(m_ws, fileBytes, m_env.copySeconds);
        if (stopRequested()) return;
        const uint32_t opsPerMinute = result.operations * 6u;
        m_host.setPair(test->score, static_cast<int32_t>(result.kbPerSec),
                       static_cast<int32_t>(opsPerMinute));
        m_host.setValue(test->score,
                        static_cast<int32_t>(opsPerMin ? opsPerMinute : result.kbPerSec));
        TestCacheFacts cache;
        cache.fellBackToBuffered = !result.cacheBypassed;
        cache.traffic = trafficBetween(before, m_scope->deviceCounters());
        cache.readBytes = uint64_t{result.copies} * fileBytes;
        cache.writtenBytes = uint64_t{result.copies} * fileBytes;
        cache.filesMade = uint64_t{result.copies} + 1;
        record(*test, uint64_t{result.copies} * 2u * fileBytes, result.copies, result.elapsedMs,
               cache, result.fault);
    }
}

void ClassicBody::record(const TestRow& test, uint64_t bytes, uint32_t passes, int32_t elapsedMs,
                         const TestCacheFacts& cache, const TestFault& fault)
{
    const std::string name(test.caption);
    const CacheJudgement judged = judgeCache(m_outcome.storage, cache);
    m_outcome.tests.push_back(TestRecord{name, test.score, bytes, passes, elapsedMs,
                                         !cache.fellBackToBuffered, judged, cache.traffic});
    if (fault.happened()) m_outcome.failures.push_back(testFailure(name, fault));
    noteCache(m_outcome, name, judged);
}

// Once the drive tests are done, the composites of drive tests alone; at the
// end of the run the others, those of fewer groups first.
void ClassicBody::recomputeComposites(bool driveTestsOnly)
{
    std::vector<const TestRow*> composites;
    for (const TestRow& row : m_env.tests) {
        if (isComposite(row) && averagesOnlyDriveTests(row, m_env.tests) == driveTestsOnly)
            composites.push_back(&row);
    }
    std::stable_sort(composites.begin(), composites.end(), [](const TestRow* a, const TestRow* b) {
        return std::popcount(a->groups) < std::popcount(b->groups);
    });
    for (const TestRow* composite : composites)
        m_host.setValue(composite->score, compositeOf(*composite, m_env.tests, m_host));
}

}  // namespace

int32_t composite(std::span<const int32_t> values)
{
    if (values.empty()) return 0;
    uint32_t sum = 1;
    for (const int32_t value : values) sum += static_cast<uint32_t>(value);
    return static_cast<int32_t>(sum / static_cast<uint32_t>(values.size()));
}

int32_t compositeOf(const TestRow& composite, TestTable tests, RunHost& host)
{
    std::vector<int32_t> values;
    for (const TestRow& member : tests) {
        if (isMemberOf(member, composite)) values.push_back(host.getValue(member.score));
    }
    return velmora::composite(values);
}

RunOutcome runBenchmark(RunHost& host, const RunRequest& request, const ClassicSettings& settings,
                        const RunEnvironment& env)
{
    RunOutcome outcome;
    if (!request.driveRoot || !settings.sizeMb) return outcome;
    BenchWorkspace ws(env.files, env.tick);
    ClassicBody body(host, settings, env, ws, outcome);
    runInFrame(*request.driveRoot, ws, host, env, body, outcome);
    return outcome;
}

}  // namespace velmora
