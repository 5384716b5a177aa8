// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/classic/classic_run.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <functional>
#include <string>

#include "engine/classic/bench_workspace.h"
#include "engine/classic/copy_tests.h"
#include "engine/classic/drive_tests.h"
#include "engine/platform/byte_units.h"
#include "engine/run/confidence_interval.h"
#include "engine/run/run_messages.h"

namespace velmora {

namespace {

// The rows of the run's kind in run order.
std::vector<const TestRow*> rowsOfKind(TestTable tests, TestKind kind)
{
    // Filtering keeps the order singleTestsInRunOrder gives, so the drive and copy loops and the
    // test count agree on it.
    std::vector<const TestRow*> rows;
    for (const TestRow* row : singleTestsInRunOrder(tests)) {
        if (row->kind == kind) rows.push_back(row);
    }
    return rows;
}

// One member of another kind is enough to put a composite in the end-of-run pass. A composite
// without members counts as drive-only.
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
    // Host, environment, workspace and outcome are held by reference and must outlive the body,
    // while the settings are copied out here. A missing size becomes 0, but runBenchmark returns
    // before building a body in that case.
    ClassicBody(RunHost& host, const ClassicSettings& settings, const RunEnvironment& env,
                BenchWorkspace& ws, RunOutcome& outcome)
        : m_host(host),
          m_mask(settings.mask),
          m_sizeMb(settings.sizeMb.value_or(0)),
          m_plan(repeatPlanOf(settings)),
          m_env(env),
          m_ws(ws),
          m_outcome(outcome)
    {
        // The chosen size is kept when a selected copy test needs it. This has to come before the
        // count, because willRun looks at m_chosenCopyBytes.
        if (usesChosenCopySize()) m_chosenCopyBytes = settings.copySizeBytes;
        m_count = countTestsThatRun();
    }

    bool prepare(const RunScope& scope) override;
    void run(const RunScope& scope) override;

private:
    bool usesChosenCopySize() const;
    bool willRun(const TestRow& test) const;
    int countTestsThatRun() const;
    // One run of a test: its figures, how it read and wrote, what went wrong.
    struct MeasuredRun {
        ClassicRunFigures figures;
        // Copied from the test's result. With several runs, the last one's value goes into the
        // cache facts.
        bool cacheBypassed = true;
        TestFault fault;
    };
    // The test's runs as the plan says, each shown as it ends; false when the
    // run was stopped.
    bool measureRuns(const TestRow& test, const std::function<MeasuredRun()>& measure,
                     const std::function<void(const ClassicRunFigures&)>& show,
                     std::vector<ClassicRunFigures>& runs, MeasuredRun& last);
    void runDriveTests(uint32_t sizeMb);
    void runCopyTests(bool opsPerMin);
    void noteUnsettled();
    bool stopRequested() { return m_scope->stopRequested(); }
    std::optional<std::string> copySpaceShortage(const TestRow& test, uint32_t fileBytes);
    void recordRefused(const TestRow& test, const std::string& message);
    void record(const TestRow& test, const std::vector<ClassicRunFigures>& runs,
                const TestCacheFacts& cache, const TestFault& fault);
    void recomputeComposites(bool driveTestsOnly);

    RunHost& m_host;
    const uint32_t m_mask;
    const uint32_t m_sizeMb;
    const RepeatPlan m_plan;
    const RunEnvironment& m_env;
    BenchWorkspace& m_ws;
    RunOutcome& m_outcome;
    // Set at the start of run() and null until then, so helpers that use it may be called from
    // run() but not from prepare().
    const RunScope* m_scope = nullptr;
    std::optional<uint32_t> m_chosenCopyBytes;  // the copy-size list's choice
    int m_count = 0;                            // the tests that run, for "(k/n)"
    // The k in "(k/n)". It runs on from the drive tests into the copy tests and goes up once per
    // test, refused ones included, not once per repeat.
    int m_number = 0;
};

// The workspace tried to allocate the buffer when it was constructed, and a failure there is
// turned into a run-level failure here. The generic ENOMEM text is replaced by one that names the
// buffer.
bool ClassicBody::prepare(const RunScope& scope)
{
    if (m_ws.hasBuffer()) return true;
    RunFailure failure = runLevelFailure("", Errno(ENOMEM), "");
    failure.message = "Cannot allocate the 1 MiB data buffer: out of memory";
    scope.end().failures.push_back(failure);
    return false;
}

// The drive tests need the work file, so it is deleted after them and before the copy tests check
// for space. A stop makes the test loops return early, but the deletion, the composites and the
// notices are still carried out.
void ClassicBody::run(const RunScope& scope)
{
    m_scope = &scope;
    // A work file that cannot be made or removed shows in the tests that use it.
    (void)m_ws.createWorkFile();
    scope.noteWorkFileBlocks();
    runDriveTests(m_sizeMb);
    recomputeComposites(true);
    (void)m_ws.deleteWorkFile();  // a work file left behind fails the directory's removal
    // The units switch is read once, here. A change made during the drive tests still counts,
    // while one made during the copy tests does not alter which figure is stored.
    runCopyTests(m_host.unitsOpsPerMin());
    recomputeComposites(false);
    noteUnsettled();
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
    // Uses the same willRun check as the two test loops, so the number announced for the last test
    // of a full run equals this count.
    for (const TestRow* test : singleTestsInRunOrder(m_env.tests)) count += willRun(*test) ? 1 : 0;
    return count;
}

// A copy test holds two files of its size at a time.
std::optional<std::string> ClassicBody::copySpaceShortage(const TestRow& test, uint32_t fileBytes)
{
    // Widened before doubling: two files of 2 GiB need 4 GiB, which would wrap to 0 in 32 bits.
    return m_scope->spaceShortage(uint64_t{2} * fileBytes, "the " + std::string(test.caption) +
                                                               " copy test (two " +
                                                               sizeText(fileBytes) + " files)");
}

// A test refused before it wrote anything: its score shows 0.
void ClassicBody::recordRefused(const TestRow& test, const std::string& message)
{
    // A copy score holds a pair as well as a value, so both are cleared. Otherwise the pair would
    // keep the figures of an earlier run.
    if (test.kind == TestKind::Copy) m_host.setPair(test.score, 0, 0);
    m_host.setValue(test.score, 0);
    const RunFailure failure =
        spaceRefusal(std::string(test.caption), m_scope->driveRoot(), message);
    // The runs stay empty and settled stays unset, so noteUnsettled passes over a refused test.
    TestRecord record;
    record.name = failure.test;
    record.score = test.score;
    record.cache = {CacheVerdict::Unverified, "the test did not run"};
    m_outcome.tests.push_back(record);
    m_outcome.failures.push_back(failure);
}

// Of several runs, the buttons show each as it ends and then their medians.
bool ClassicBody::measureRuns(const TestRow& test, const std::function<MeasuredRun()>& measure,
                              const std::function<void(const ClassicRunFigures&)>& show,
                              std::vector<ClassicRunFigures>& runs, MeasuredRun& last)
{
    std::vector<double> kbPerSec;
    // The loop ends on a stop, on a fault, or when the plan asks for no further run, which is
    // decided from the speeds so far.
    for (uint32_t run = 1;; ++run) {
        // The caller has already announced the first run and advanced m_number, so repeats are
        // announced under the same number.
        if (run > 1)
            m_scope->testStarting(runCaption(test.caption, run, m_plan), m_number, m_count);
        last = measure();
        // The figures of the interrupted run are neither shown nor kept. Callers return on false,
        // so the test gets no record, though earlier runs of it have already been shown.
        if (stopRequested()) return false;
        show(last.figures);
        runs.push_back(last.figures);
        kbPerSec.push_back(last.figures.kbPerSec);
        // Tested after the figures are stored, so a run with a fault still counts among the runs
        // and in the median.
        if (last.fault.happened() || !anotherRunDue(m_plan, kbPerSec)) break;
    }
    // The two medians are taken separately, so the speed and the operations may come from
    // different runs. The zeros are fields that the show callbacks do not read.
    if (runs.size() > 1)
        show({medianScore(runs, &ClassicRunFigures::kbPerSec),
              medianScore(runs, &ClassicRunFigures::opsPerMin), 0, 0, 0});
    return true;
}

void ClassicBody::runDriveTests(uint32_t sizeMb)
{
    // Checked once for all the drive tests, since they share one work file. The size is widened
    // first because 4096 MiB is already 2^32 bytes.
    const std::optional<std::string> shortage =
        m_scope->spaceShortage(uint64_t{sizeMb} * kMiB,
                               "the " + mbText(uint64_t{sizeMb} * kMiB) + " work file");
    for (const TestRow* test : rowsOfKind(m_env.tests, TestKind::Drive)) {
        if (!willRun(*test)) continue;
        if (stopRequested()) return;
        m_scope->testStarting(runCaption(test->caption, 1, m_plan), ++m_number, m_count);
        // Goes on to the next test rather than leaving the loop, so each selected drive test gets
        // its own zero score, record and failure.
        if (shortage) {
            recordRefused(*test, *shortage);
            continue;
        }
        // Taken before the first run and compared after the last, so the traffic covers all
        // repeats of the test.
        const DeviceCounters before = m_scope->deviceCounters();
        std::vector<ClassicRunFigures> runs;
        MeasuredRun last;
        const auto measure = [&] {
            const DriveTestResult result = test->drive(m_ws, sizeMb);
            // A speed above the signed range keeps its 32 bits: 3000000000 is stored as
            // -1294967296, and composite() casts it back to unsigned before summing.
            const auto kbPerSec = static_cast<int32_t>(static_cast<uint32_t>(result.kbPerSec));
            return MeasuredRun{{kbPerSec, 0, result.bytes, result.passes, result.elapsedMs},
                               result.cacheBypassed,
                               result.fault};
        };
        const auto show = [&](const ClassicRunFigures& figures) {
            m_host.setValue(test->score, figures.kbPerSec);
        };
        if (!measureRuns(*test, measure, show, runs, last)) return;
        TestCacheFacts cache =
            workFileFacts(m_ws, last.cacheBypassed, !test->readsWorkFile, test->readsWorkFile);
        cache.traffic = trafficBetween(before, m_scope->deviceCounters());
        uint64_t bytes = 0;
        int32_t elapsedMs = 0;
        // Negative times count as 0, which keeps the divisor elapsedMs + 1 below at 1 or more. For
        // example, 104857600 bytes in 999 ms give 104857600 bytes per second.
        for (const ClassicRunFigures& run : runs) {
            bytes += run.bytes;
            elapsedMs += std::max(run.elapsedMs, 0);
        }
        (test->readsWorkFile ? cache.readBytes : cache.writtenBytes) = bytes;
        // The slowest rate the whole-millisecond timing allows.
        cache.bytesPerSecond = static_cast<double>(bytes) * 1000.0 / (elapsedMs + 1);
        record(*test, runs, cache, last.fault);
    }
}

void ClassicBody::runCopyTests(bool opsPerMin)
{
    for (const TestRow* test : rowsOfKind(m_env.tests, TestKind::Copy)) {
        if (!willRun(*test)) continue;
        if (stopRequested()) return;
        // The chosen size can be dereferenced here because willRun has turned away a test that has
        // neither a size of its own nor a chosen one.
        const uint32_t fileBytes =
            test->copyFileBytes != 0 ? test->copyFileBytes : *m_chosenCopyBytes;
        m_scope->testStarting(runCaption(test->caption, 1, m_plan), ++m_number, m_count);
        // Checked per test, unlike the drive tests' single check, because the file size differs
        // between copy tests.
        if (const auto shortage = copySpaceShortage(*test, fileBytes)) {
            recordRefused(*test, *shortage);
            continue;
        }
        const DeviceCounters before = m_scope->deviceCounters();
        std::vector<ClassicRunFigures> runs;
        MeasuredRun last;
        uint64_t copies = 0;
        const auto measure = [&] {
            const CopyResult result = copyTest(m_ws, fileBytes, m_env.copySeconds);
            copies += result.copies;
            // Bytes count every copy twice, once read and once written: 3 copies of 1 MiB make
            // 6291456 bytes. The passes field carries the number of copies.
            return MeasuredRun{
                {static_cast<int32_t>(result.kbPerSec),
                 static_cast<int32_t>(result.operations * 6u),
                 uint64_t{result.copies} * 2u * fileBytes, result.copies, result.elapsedMs},
                result.cacheBypassed,
                result.fault};
        };
        // The pair keeps both figures whichever unit is chosen. The single value follows the unit,
        // and since compositeOf reads that value, the composites follow it too.
        const auto show = [&](const ClassicRunFigures& figures) {
            m_host.setPair(test->score, figures.kbPerSec, figures.opsPerMin);
            m_host.setValue(test->score, opsPerMin ? figures.opsPerMin : figures.kbPerSec);
        };
        if (!measureRuns(*test, measure, show, runs, last)) return;
        TestCacheFacts cache;
        cache.fellBackToBuffered = !last.cacheBypassed;
        cache.traffic = trafficBetween(before, m_scope->deviceCounters());
        cache.readBytes = copies * fileBytes;
        cache.writtenBytes = copies * fileBytes;
        // One file per copy plus one per run: two runs of 5 copies each make 12.
        cache.filesMade = copies + runs.size();
        record(*test, runs, cache, last.fault);
    }
}

// Judges the cache facts once and uses that verdict both for the record and for noteCache. A test
// with a fault still gets its record, and a failure besides.
void ClassicBody::record(const TestRow& test, const std::vector<ClassicRunFigures>& runs,
                         const TestCacheFacts& cache, const TestFault& fault)
{
    const std::string name(test.caption);
    const CacheJudgement judged = judgeCache(m_outcome.storage, cache);
    TestRecord record;
    record.name = name;
    record.score = test.score;
    record.cacheBypassed = !cache.fellBackToBuffered;
    record.cache = judged;
    record.traffic = cache.traffic;
    for (const ClassicRunFigures& run : runs) {
        record.bytes += run.bytes;
        record.passes += run.passes;
        record.elapsedMs += run.elapsedMs;
    }
    record.runs = runs;
    // Outside until-stable mode, or after a fault, settled stays unset, which is different from
    // false.
    if (m_plan.untilStablePercent && !fault.happened()) {
        std::vector<double> kbPerSec;
        for (const ClassicRunFigures& run : runs) kbPerSec.push_back(run.kbPerSec);
        record.settled = settled(m_plan, kbPerSec);
    }
    m_outcome.tests.push_back(record);
    if (fault.happened()) m_outcome.failures.push_back(testFailure(name, fault));
    noteCache(m_outcome, name, judged);
}

// Until stable, the tests whose runs did not settle are named after the run.
void ClassicBody::noteUnsettled()
{
    // Comparing the optional with false matches just the records that hold false; an unset one
    // does not match.
    std::vector<std::string> unsettled;
    for (const TestRecord& record : m_outcome.tests)
        if (record.settled == false) unsettled.push_back(record.name);
    if (const auto notice = unsettledNotice(m_plan, unsettled))
        m_outcome.notices.push_back(*notice);
}

// Once the drive tests are done, the composites of drive tests alone; at the
// end of the run the others, those of fewer groups first.
void ClassicBody::recomputeComposites(bool driveTestsOnly)
{
    // The two calls in a run split the composites between them, so each is computed in exactly one
    // pass.
    std::vector<const TestRow*> composites;
    for (const TestRow& row : m_env.tests) {
        if (isComposite(row) && averagesOnlyDriveTests(row, m_env.tests) == driveTestsOnly)
            composites.push_back(&row);
    }
    // Counts the set bits in groups: a composite with 0b0011 (2) comes before one with 0b1111 (4).
    // The stable sort leaves equal counts in table order.
    std::stable_sort(composites.begin(), composites.end(), [](const TestRow* a, const TestRow* b) {
        return std::popcount(a->groups) < std::popcount(b->groups);
    });
    // Each result is stored before the next composite is worked out, because compositeOf reads its
    // members' values from the host.
    for (const TestRow* composite : composites)
        m_host.setValue(composite->score, compositeOf(*composite, m_env.tests, m_host));
}

}  // namespace

RepeatPlan repeatPlanOf(const ClassicSettings& settings)
{
    return {settings.runsPerTest, settings.untilStablePercent};
}

// The member pointer picks which figure to use. lround rounds halves away from zero, so a median
// of 102.5 gives 103.
int32_t medianScore(const std::vector<ClassicRunFigures>& runs, int32_t ClassicRunFigures::*figure)
{
    std::vector<double> values;
    values.reserve(runs.size());
    for (const ClassicRunFigures& run : runs) values.push_back(run.*figure);
    return static_cast<int32_t>(std::lround(medianOf(std::move(values))));
}

// The sum starts at 1, so 10, 11, 11, 11 give 44 / 4 = 11 where plain truncation would give 10.
// The sum wraps at 2^32, and the early return avoids dividing by zero.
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
    // The qualifier is needed because the parameter named composite hides the function of that
    // name.
    return velmora::composite(values);
}

// Without a drive or a size, it returns an empty outcome before the buffer is allocated. Otherwise
// the body and the frame fill the same outcome, and the workspace is declared before the body that
// refers to it, so it is destroyed after it.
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
