// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/run.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <string>

#include "engine/copy_tests.h"
#include "engine/drive_tests.h"
#include "engine/drives.h"
#include "engine/leftovers.h"
#include "engine/run_messages.h"
#include "engine/sleep_lock.h"
#include "engine/workspace.h"

namespace velmora {

namespace {

// Carries one benchmark run from the host's choices to the returned RunOutcome. RunBenchmark
// builds the workspace and a BenchmarkRun, whose Run reads the selections, prepares the work
// directory, runs the drive tests, then the copy tests, and cleans up. Scores go to the host as
// each test ends, and the composites are worked out from what the host then holds, so they must
// follow the tests they average. Records and failures gather in m_outcome, which also carries the
// stop state between the steps.
constexpr uint64_t kMiB = uint64_t{1} << 20;

// A copy test's file size: "2 KB", "20 MB".
std::string FileSizeText(uint32_t bytes)
{
    // Both forms are whole numbers below one MiB: 2048 gives "2 KB", and 1536 gives "1 KB" because
    // the division drops the rest.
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

// One member of another kind is enough for false. A composite without members gives true and so is
// handled in the pass after the drive tests.
bool AveragesOnlyDriveTests(const TestRow& composite, TestTable tests)
{
    for (const TestRow& member : tests) {
        if (isMemberOf(member, composite) && member.kind != TestKind::Drive) return false;
    }
    return true;
}

// One run in progress: the host, the workspace and what has been gathered.
class BenchmarkRun {
public:
    // Keeps references to all but the mask, so host, environment and workspace must outlive this
    // object.
    BenchmarkRun(RunHost& host, uint32_t mask, const RunEnvironment& env, BenchWorkspace& ws)
        : m_host(host), m_mask(mask), m_env(env), m_ws(ws)
    {
    }

    RunOutcome Run();

private:
    bool UsesChosenCopySize() const;
    bool WillRun(const TestRow& test) const;
    int CountTestsThatRun() const;
    bool Prepare(const std::string& driveRoot);
    void RunDriveTests(uint32_t sizeMb);
    void RunCopyTests(bool opsPerMin);
    bool StopRequested();
    std::optional<std::string> SpaceShortage(uint64_t neededBytes, const std::string& purpose);
    std::optional<std::string> CopySpaceShortage(const TestRow& test, uint32_t fileBytes);
    void RecordRefused(const TestRow& test, const std::string& message);
    void Record(const TestRow& test, uint64_t bytes, uint32_t passes, int32_t elapsedMs,
                const TestCacheFacts& cache, const TestFault& fault);
    void RecomputeComposites(bool driveTestsOnly);
    void CleanUp();

    RunHost& m_host;
    const uint32_t m_mask;
    const RunEnvironment& m_env;
    BenchWorkspace& m_ws;
    // Also empty when no selected test needs the list, because the host is then not asked.
    std::optional<uint32_t> m_chosenCopyBytes;  // the copy-size list's choice
    int m_count = 0;                            // the tests that run, for "(k/n)"
    std::string m_driveRoot;  // as the user gave it
    // Runs on from the drive tests into the copy tests. It is raised just before TestStarting, so
    // the first test is number 1.
    int m_number = 0;
    RunOutcome m_outcome;
};

RunOutcome BenchmarkRun::Run()
{
    const std::optional<std::string> driveText = m_host.SelectedDriveText();
    // Leaving here or at the size check needs no undoing: the controls are still enabled and
    // nothing is on the drive.
    if (!driveText) return m_outcome;
    const std::optional<uint32_t> sizeMb = m_host.SelectedTestSizeMb();
    if (!sizeMb) return m_outcome;
    if (UsesChosenCopySize()) m_chosenCopyBytes = m_host.SelectedCopySizeBytes();
    // Must follow the reading of the copy size, since WillRun looks at m_chosenCopyBytes.
    m_count = CountTestsThatRun();

    m_outcome.started = true;
    // Held by scope, so it ends only when Run returns, after the controls are enabled again.
    const SleepLock awake(m_env.sleepInhibitor);
    m_host.EnableControls(false);
    m_driveRoot = DriveRootOfItem(*driveText);
    // A failed Prepare skips the tests but not what follows the block: CleanUp, and the enabling
    // of the controls, without which the window would stay locked.
    if (Prepare(m_driveRoot)) {
        m_outcome.tested = true;
        const std::string& directory = m_ws.WorkDirectoryPath();
        // Needs the work directory to exist, and must come before the first test, because Record
        // judges each test's cache use against this storage.
        m_outcome.storage = m_env.probeStack ? m_env.probeStack(directory) : probeStorageStack(directory);
        // A work file that cannot be made or removed shows in the tests that use it.
        (void)m_ws.CreateWorkFile();
        RunDriveTests(*sizeMb);
        // Also reached after a stop; the composites then mix this run's scores with those the host
        // held before.
        RecomputeComposites(true);
        (void)m_ws.DeleteWorkFile();  // a work file left behind fails the directory's removal
        // After a stop this returns before its first test. The unit is read once here and holds
        // for all copy tests of the run.
        RunCopyTests(m_host.UnitsOpsPerMin());
        RecomputeComposites(false);
    }
    CleanUp();
    m_outcome.driveRoot = m_driveRoot;
    // Searched after CleanUp, so that a work directory this run has just removed is not met. A
    // failed Prepare does not prevent the search.
    if (!m_outcome.cancelled) m_outcome.leftovers = findLeftovers(m_driveRoot);
    m_host.EnableControls(true);
    return m_outcome;
}

// Whether a selected copy test takes its file size from the copy-size list.
bool BenchmarkRun::UsesChosenCopySize() const
{
    for (const TestRow* test : RowsOfKind(m_env.tests, TestKind::Copy)) {
        if ((m_mask & test->maskBit) && test->copyFileBytes == 0) return true;
    }
    return false;
}

// A selected test runs, except a copy test of the chosen size when no size is chosen.
bool BenchmarkRun::WillRun(const TestRow& test) const
{
    if (!(m_mask & test.maskBit)) return false;
    return test.kind != TestKind::Copy || test.copyFileBytes != 0 || m_chosenCopyBytes.has_value();
}

// Uses the same WillRun as the two test loops, so the count agrees with the numbers given to
// TestStarting when the run is not stopped.
int BenchmarkRun::CountTestsThatRun() const
{
    int count = 0;
    for (const TestRow* test : singleTestsInRunOrder(m_env.tests)) count += WillRun(*test) ? 1 : 0;
    return count;
}

// Stops at the first step that fails and records one failure for it. When only the file name
// fails, the directory has already been made, which is why Run calls CleanUp even after false.
bool BenchmarkRun::Prepare(const std::string& driveRoot)
{
    if (!m_ws.HasBuffer()) {
        RunFailure failure = runLevelFailure("", Errno(ENOMEM), "");
        failure.message = "Cannot allocate the 1 MiB data buffer: out of memory";
        m_outcome.failures.push_back(failure);
        return false;
    }
    if (const Errno error = m_ws.MakeWorkDirectory(driveRoot); !error.ok()) {
        m_outcome.failures.push_back(runLevelFailure(
            driveRoot, error, "Cannot create the work directory in " + driveRoot));
        return false;
    }
    if (const Errno error = m_ws.MakeWorkFileName(); !error.ok()) {
        const std::string& directory = m_ws.WorkDirectoryPath();
        m_outcome.failures.push_back(runLevelFailure(
            directory, error, "Cannot choose a work file name in " + directory));
        return false;
    }
    return true;
}

// Once a stop is seen it stays in the outcome, even if the workspace's flag were lowered later.
bool BenchmarkRun::StopRequested()
{
    if (m_ws.Cancelled()) m_outcome.cancelled = true;
    return m_outcome.cancelled;
}

// The sentence that refuses a test needing neededBytes more on the drive, or
// nullopt when they fit beside the kept free space. A file system that tells
// no size, or cannot be asked, is not refused: a full drive still shows as
// the error it causes.
std::optional<std::string> BenchmarkRun::SpaceShortage(uint64_t neededBytes,
                                                       const std::string& purpose)
{
    return spaceShortage(m_ws.Files(), m_ws.WorkDirectoryPath(), m_driveRoot, neededBytes, purpose);
}

// A copy test holds two files of its size at a time.
std::optional<std::string> BenchmarkRun::CopySpaceShortage(const TestRow& test, uint32_t fileBytes)
{
    // The 64-bit factor keeps the product from wrapping: two files of 2147483648 bytes would come
    // to 0 in 32 bits. Two files of 20 MiB need 41943040 bytes.
    return SpaceShortage(uint64_t{2} * fileBytes, "the " + std::string(test.caption) +
                                                      " copy test (two " +
                                                      FileSizeText(fileBytes) + " files)");
}

// A test refused before it wrote anything: its score shows 0.
void BenchmarkRun::RecordRefused(const TestRow& test, const std::string& message)
{
    // Only copy tests have a pair, and both of its figures are cleared so that no earlier result
    // remains beside the 0.
    if (test.kind == TestKind::Copy) m_host.SetPair(test.score, 0, 0);
    m_host.SetValue(test.score, 0);
    const RunFailure failure = spaceRefusal(std::string(test.caption), m_driveRoot, message);
    TestRecord record;
    record.name = failure.test;
    record.score = test.score;
    // The verdict is set directly instead of through judgeCache, so a refused test adds one
    // failure and no cache mark. Its bytes, passes and time keep their defaults of 0.
    record.cache = {CacheVerdict::Unverified, "the test did not run"};
    m_outcome.tests.push_back(record);
    m_outcome.failures.push_back(failure);
}

void BenchmarkRun::RunDriveTests(uint32_t sizeMb)
{
    // Asked once for all drive tests, since they share one size; the copy tests ask for each test
    // because their sizes differ.
    const std::optional<std::string> shortage =
        SpaceShortage(uint64_t{sizeMb} * kMiB, "the " + mbText(uint64_t{sizeMb} * kMiB) + " work file");
    for (const TestRow* test : RowsOfKind(m_env.tests, TestKind::Drive)) {
        if (!WillRun(*test)) continue;
        if (StopRequested()) return;
        // Announced before the refusal is looked at, so a refused test also uses up its number and
        // "(k/n)" still reaches n.
        m_host.TestStarting(std::string(test->caption), ++m_number, m_count);
        if (shortage) {
            RecordRefused(*test, *shortage);
            continue;
        }
        const DriveTestResult result = test->drive(m_ws, sizeMb);
        // A test stopped midway is dropped: its score is not stored and no record is made, so the
        // host keeps the earlier value.
        if (StopRequested()) return;
        // A figure above 2147483647 turns negative in the host's int32_t; Composite casts it back
        // to unsigned before adding.
        m_host.SetValue(test->score, static_cast<int32_t>(static_cast<uint32_t>(result.kbPerSec)));
        TestCacheFacts cache;
        cache.fellBackToBuffered = !result.cacheBypassed;
        // Asked straight after the test, before the next one uses the same work file. Tests that
        // do not read the file report a copy-on-write error instead, if there was one.
        if (test->readsWorkFile) {
            cache.residentShare = residentShare(m_ws.Files(), m_ws.WorkFilePath());
        } else if (const Errno copyOnWrite = m_ws.CopyOnWriteError(); !copyOnWrite.ok()) {
            cache.copyOnWriteError = ErrorText(copyOnWrite.code());
        }
        Record(*test, result.bytes, result.passes, result.elapsedMs, cache, result.fault);
    }
}

void BenchmarkRun::RunCopyTests(bool opsPerMin)
{
    for (const TestRow* test : RowsOfKind(m_env.tests, TestKind::Copy)) {
        if (!WillRun(*test)) continue;
        if (StopRequested()) return;
        // The optional holds a value here, because WillRun has already turned away a test of size
        // 0 when nothing was chosen.
        const uint32_t fileBytes = test->copyFileBytes != 0 ? test->copyFileBytes : *m_chosenCopyBytes;
        m_host.TestStarting(std::string(test->caption), ++m_number, m_count);
        if (const auto shortage = CopySpaceShortage(*test, fileBytes)) {
            RecordRefused(*test, *shortage);
            continue;
        }
        const CopyResult result = CopyTest(m_ws, fileBytes, m_env.copySeconds);
        if (StopRequested()) return;
        const uint32_t opsPerMinute = result.operations * 6u;
        // The pair keeps both figures, while the value below gets only the one in the chosen unit.
        m_host.SetPair(test->score, static_cast<int32_t>(result.kbPerSec),
                       static_cast<int32_t>(opsPerMinute));
        m_host.SetValue(test->score,
                        static_cast<int32_t>(opsPerMin ? opsPerMinute : result.kbPerSec));
        TestCacheFacts cache;
        cache.fellBackToBuffered = !result.cacheBypassed;
        // Each copy counts twice its file size: 30 copies of 2048 bytes give 122880. The first
        // factor is widened so that the whole product is 64-bit.
        Record(*test, uint64_t{result.copies} * 2u * fileBytes, result.copies, result.elapsedMs,
               cache, result.fault);
    }
}

// One test can add two failures, its fault and a cache mark, since the two are checked
// independently. An Unverified verdict is marked as well.
void BenchmarkRun::Record(const TestRow& test, uint64_t bytes, uint32_t passes,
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
void BenchmarkRun::RecomputeComposites(bool driveTestsOnly)
{
    std::vector<const TestRow*> composites;
    for (const TestRow& row : m_env.tests) {
        // Each composite matches just one of the two values of driveTestsOnly, so the two calls in
        // Run together cover each one once.
        if (isComposite(row) && AveragesOnlyDriveTests(row, m_env.tests) == driveTestsOnly)
            composites.push_back(&row);
    }
    // Counts the set bits of groups: 0b001 goes before 0b011. Equal counts keep the table's order
    // because the sort is stable.
    std::stable_sort(composites.begin(), composites.end(), [](const TestRow* a, const TestRow* b) {
        return std::popcount(a->groups) < std::popcount(b->groups);
    });
    for (const TestRow* composite : composites)
        m_host.SetValue(composite->score, compositeOf(*composite, m_env.tests, m_host));
}

void BenchmarkRun::CleanUp()
{
    // Copied, so the messages below still have the path whatever the removal does to the
    // workspace.
    const std::string directory = m_ws.WorkDirectoryPath();
    const Errno error = m_ws.RemoveWorkDirectory();
    if (error.code() == ENOENT) {
        // Someone else removed it during the run: nothing is left, but say so.
        m_outcome.failures.push_back(runLevelFailure(
            directory, error, "The work directory " + directory + " was gone at the end of the run"));
    } else if (!error.ok()) {
        m_outcome.failures.push_back(runLevelFailure(
            directory, error,
            "Cannot remove the work directory " + directory + " (left on the drive)"));
    }
}

}  // namespace

int32_t Composite(std::span<const int32_t> values)
{
    // Guards the division below against a count of zero.
    if (values.empty()) return 0;
    // Starting at 1 lifts a sum that is one short of a multiple: 3, 3, 3 and 2 give 12 / 4 = 3,
    // where 11 / 4 would give 2.
    uint32_t sum = 1;
    for (const int32_t value : values) sum += static_cast<uint32_t>(value);
    return static_cast<int32_t>(sum / static_cast<uint32_t>(values.size()));
}

// Members that did not run count with whatever the host still holds, and a refused one counts as
// 0: 100, 100, 100 and 0 give 301 / 4 = 75.
int32_t compositeOf(const TestRow& composite, TestTable tests, RunHost& host)
{
    std::vector<int32_t> values;
    for (const TestRow& member : tests) {
        if (isMemberOf(member, composite)) values.push_back(host.GetValue(member.score));
    }
    return Composite(values);
}

RunOutcome RunBenchmark(RunHost& host, uint32_t selectionMask, const RunEnvironment& env)
{
    BenchWorkspace ws(env.files, env.tick);
    // Set before Run, since StopRequested learns of a stop only through the workspace.
    ws.SetCancelFlag(env.cancel);
    BenchmarkRun run(host, selectionMask, env, ws);
    return run.Run();
}

}  // namespace velmora
