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
#include "engine/platform/error_text.h"
#include "engine/run/run_messages.h"

namespace velmora {

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;

// A copy test's file size: "2 KB", "20 MB".
std::string FileSizeText(uint32_t bytes)
{
    return bytes < kMiB ? std::to_string(bytes / 1024) + " KB" : mbText(bytes);
}

// The rows of the run's kind in run order.
std::vector<const TestRow*> RowsOfKind(TestTable tests, TestKind kind)
{
    std::vector<const TestRow*> rows;
    for (const TestRow* row : singleTestsInRunOrder(tests)) {
        if (row->kind == kind) rows.push_back(row);
    }
    return rows;
}

bool AveragesOnlyDriveTests(const TestRow& composite, TestTable tests)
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
    ClassicBody(RunHost& host, const RunRequest& request, const RunEnvironment& env, BenchWorkspace& ws,
                RunOutcome& outcome)
        : m_host(host),
          m_mask(request.selectionMask),
          m_sizeMb(request.sizeMb.value_or(0)),
          m_env(env),
          m_ws(ws),
          m_outcome(outcome)
    {
        if (UsesChosenCopySize()) m_chosenCopyBytes = request.copySizeBytes;
        m_count = CountTestsThatRun();
    }

    bool prepare(const RunScope& scope) override;
    void run(const RunScope& scope) override;

private:
    bool UsesChosenCopySize() const;
    bool WillRun(const TestRow& test) const;
    int CountTestsThatRun() const;
    void RunDriveTests(uint32_t sizeMb);
    void RunCopyTests(bool opsPerMin);
    bool StopRequested() { return m_scope->stopRequested(); }
    std::optional<std::string> CopySpaceShortage(const TestRow& test, uint32_t fileBytes);
    void RecordRefused(const TestRow& test, const std::string& message);
    void Record(const TestRow& test, uint64_t bytes, uint32_t passes, int32_t elapsedMs,
                const TestCacheFacts& cache, const TestFault& fault);
    void RecomputeComposites(bool driveTestsOnly);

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
    if (m_ws.HasBuffer()) return true;
    RunFailure failure = runLevelFailure("", Errno(ENOMEM), "");
    failure.message = "Cannot allocate the 1 MiB data buffer: out of memory";
    scope.end().failures.push_back(failure);
    return false;
}

void ClassicBody::run(const RunScope& scope)
{
    m_scope = &scope;
    // A work file that cannot be made or removed shows in the tests that use it.
    (void)m_ws.CreateWorkFile();
    RunDriveTests(m_sizeMb);
    RecomputeComposites(true);
    (void)m_ws.DeleteWorkFile();  // a work file left behind fails the directory's removal
    RunCopyTests(m_host.UnitsOpsPerMin());
    RecomputeComposites(false);
}

// Whether a selected copy test takes its file size from the copy-size list.
bool ClassicBody::UsesChosenCopySize() const
{
    for (const TestRow* test : RowsOfKind(m_env.tests, TestKind::Copy)) {
        if ((m_mask & test->maskBit) && test->copyFileBytes == 0) return true;
    }
    return false;
}

// A selected test runs, except a copy test of the chosen size when no size is chosen.
bool ClassicBody::WillRun(const TestRow& test) const
{
    if (!(m_mask & test.maskBit)) return false;
    return test.kind != TestKind::Copy || test.copyFileBytes != 0 || m_chosenCopyBytes.has_value();
}

int ClassicBody::CountTestsThatRun() const
{
    int count = 0;
    for (const TestRow* test : singleTestsInRunOrder(m_env.tests)) count += WillRun(*test) ? 1 : 0;
    return count;
}

// A copy test holds two files of its size at a time.
std::optional<std::string> ClassicBody::CopySpaceShortage(const TestRow& test, uint32_t fileBytes)
{
    return m_scope->spaceShortage(uint64_t{2} * fileBytes, "the " + std::string(test.caption) +
                                                      " copy test (two " +
                                                      FileSizeText(fileBytes) + " files)");
}

// A test refused before it wrote anything: its score shows 0.
void ClassicBody::RecordRefused(const TestRow& test, const std::string& message)
{
    if (test.kind == TestKind::Copy) m_host.SetPair(test.score, 0, 0);
    m_host.SetValue(test.score, 0);
    const RunFailure failure = spaceRefusal(std::string(test.caption), m_scope->driveRoot(), message);
    TestRecord record;
    record.name = failure.test;
    record.score = test.score;
    record.cache = {CacheVerdict::Unverified, "the test did not run"};
    m_outcome.tests.push_back(record);
    m_outcome.failures.push_back(failure);
}

void ClassicBody::RunDriveTests(uint32_t sizeMb)
{
    const std::optional<std::string> shortage = m_scope->spaceShortage(
        uint64_t{sizeMb} * kMiB, "the " + mbText(uint64_t{sizeMb} * kMiB) + " work file");
    for (const TestRow* test : RowsOfKind(m_env.tests, TestKind::Drive)) {
        if (!WillRun(*test)) continue;
        if (StopRequested()) return;
        m_scope->testStarting(std::string(test->caption), ++m_number, m_count);
        if (shortage) {
            RecordRefused(*test, *shortage);
            continue;
        }
        const DriveTestResult result = test->drive(m_ws, sizeMb);
        if (StopRequested()) return;
        m_host.SetValue(test->score, static_cast<int32_t>(static_cast<uint32_t>(result.kbPerSec)));
        TestCacheFacts cache;
        cache.fellBackToBuffered = !result.cacheBypassed;
        if (test->readsWorkFile) {
            cache.residentShare = residentShare(m_ws.Files(), m_ws.WorkFilePath());
        } else if (const Errno copyOnWrite = m_ws.CopyOnWriteError(); !copyOnWrite.ok()) {
            cache.copyOnWriteError = ErrorText(copyOnWrite.code());
        }
        Record(*test, result.bytes, result.passes, result.elapsedMs, cache, result.fault);
    }
}

void ClassicBody::RunCopyTests(bool opsPerMin)
{
    for (const TestRow* test : RowsOfKind(m_env.tests, TestKind::Copy)) {
        if (!WillRun(*test)) continue;
        if (StopRequested()) return;
        const uint32_t fileBytes = test->copyFileBytes != 0 ? test->copyFileBytes : *m_chosenCopyBytes;
        m_scope->testStarting(std::string(test->caption), ++m_number, m_count);
        if (const auto shortage = CopySpaceShortage(*test, fileBytes)) {
            RecordRefused(*test, *shortage);
            continue;
        }
        const CopyResult result = CopyTest(m_ws, fileBytes, m_env.copySeconds);
        if (StopRequested()) return;
        const uint32_t opsPerMinute = result.operations * 6u;
        m_host.SetPair(test->score, static_cast<int32_t>(result.kbPerSec),
                       static_cast<int32_t>(opsPerMinute));
        m_host.SetValue(test->score,
                        static_cast<int32_t>(opsPerMin ? opsPerMinute : result.kbPerSec));
        TestCacheFacts cache;
        cache.fellBackToBuffered = !result.cacheBypassed;
        Record(*test, uint64_t{result.copies} * 2u * fileBytes, result.copies, result.elapsedMs,
               cache, result.fault);
    }
}

void ClassicBody::Record(const TestRow& test, uint64_t bytes, uint32_t passes,
                          int32_t elapsedMs, const TestCacheFacts& cache, const TestFault& fault)
{
    const std::string name(test.caption);
    const CacheJudgement judged = judgeCache(m_outcome.storage, cache);
    m_outcome.tests.push_back(TestRecord{name, test.score, bytes, passes, elapsedMs,
                                         !cache.fellBackToBuffered, judged});
    if (fault.happened()) m_outcome.failures.push_back(testFailure(name, fault));
    if (judged.verdict != CacheVerdict::Bypassed) m_outcome.failures.push_back(cacheMark(name, judged));
}

// Once the drive tests are done, the composites of drive tests alone; at the
// end of the run the others, those of fewer groups first.
void ClassicBody::RecomputeComposites(bool driveTestsOnly)
{
    std::vector<const TestRow*> composites;
    for (const TestRow& row : m_env.tests) {
        if (isComposite(row) && AveragesOnlyDriveTests(row, m_env.tests) == driveTestsOnly)
            composites.push_back(&row);
    }
    std::stable_sort(composites.begin(), composites.end(), [](const TestRow* a, const TestRow* b) {
        return std::popcount(a->groups) < std::popcount(b->groups);
    });
    for (const TestRow* composite : composites)
        m_host.SetValue(composite->score, compositeOf(*composite, m_env.tests, m_host));
}

}  // namespace

int32_t Composite(std::span<const int32_t> values)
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
        if (isMemberOf(member, composite)) values.push_back(host.GetValue(member.score));
    }
    return Composite(values);
}

RunOutcome RunBenchmark(RunHost& host, const RunRequest& request, const RunEnvironment& env)
{
    RunOutcome outcome;
    if (!request.driveRoot || !request.sizeMb) return outcome;
    BenchWorkspace ws(env.files, env.tick);
    ClassicBody body(host, request, env, ws, outcome);
    runInFrame(*request.driveRoot, ws, host, env, body, outcome);
    return outcome;
}

}  // namespace velmora
