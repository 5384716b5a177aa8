#include "engine/run.h"

#include <bit>
#include <cerrno>

#include "engine/copy_tests.h"
#include "engine/drive_tests.h"
#include "engine/drives.h"
#include "engine/workspace.h"

namespace velmora {

namespace {

using DriveTestFunction = DriveTestResult (*)(BenchWorkspace&, uint32_t);

struct DriveTestEntry {
    uint32_t maskBit;
    ScoreId score;
    const char* name;
    DriveTestFunction run;
};

struct CopyTestEntry {
    uint32_t maskBit;
    ScoreId score;
    const char* name;
    uint32_t fileBytes;  // 0: the copy-size list's selection
};

// The order in which a run takes its tests.
constexpr DriveTestEntry kDriveTests[] = {
    {kMaskWrite, kScoreWrite, "Write", SeqWriteTest},
    {kMaskRead, kScoreRead, "Read", SeqReadTest},
    {kMaskRandomRead, kScoreRandomRead, "Random Read", RandomReadTest},
    {kMaskRandomWrite, kScoreRandomWrite, "Random Write", RandomWriteTest},
};

constexpr CopyTestEntry kCopyTests[] = {
    {kMask2K, kScore2K, "2K", 2048},
    {kMask32K, kScore32K, "32K", 32768},
    {kMask256K, kScore256K, "256K", 262144},
    {kMaskVariable, kScoreVariable, "Variable", 0},
};

constexpr ScoreId kDriveScores[] = {kScoreRead, kScoreWrite, kScoreRandomRead, kScoreRandomWrite};
constexpr ScoreId kCopyScores[] = {kScore2K, kScore32K, kScore256K, kScoreVariable};
constexpr ScoreId kAllScores[] = {kScoreRead, kScoreWrite, kScoreRandomRead, kScoreRandomWrite,
                                  kScore2K,   kScore32K,   kScore256K,       kScoreVariable};

// The failure sentence for one test: "Write: cannot write /x/y: No space left on device".
RunFailure TestFailure(const std::string& test, const TestFault& fault)
{
    RunFailure failure;
    failure.test = test;
    failure.path = fault.path;
    failure.reason = fault.error.ok() ? std::string("failed") : ErrorText(fault.error.code());
    failure.message = test + ": cannot " + fault.operation;
    if (!fault.path.empty()) failure.message += " " + fault.path;
    failure.message += ": " + failure.reason;
    return failure;
}

RunFailure CacheNotBypassed(const std::string& test)
{
    RunFailure failure;
    failure.test = test;
    failure.reason = "the file system refused unbuffered I/O";
    failure.message = test + ": cache not bypassed (" + failure.reason +
                      "); the figure may show memory speed";
    failure.cacheNotBypassed = true;
    return failure;
}

RunFailure RunLevelFailure(const std::string& path, Errno error, const std::string& message)
{
    RunFailure failure;
    failure.path = path;
    failure.reason = error.ok() ? std::string("failed") : ErrorText(error.code());
    failure.message = message + ": " + failure.reason;
    return failure;
}

template <size_t N>
int32_t CompositeOf(RunHost& host, const ScoreId (&ids)[N], int shift)
{
    int32_t values[N];
    for (size_t i = 0; i < N; ++i) values[i] = host.GetValue(ids[i]);
    return Composite(values, static_cast<int>(N), shift);
}

// One run in progress: the host, the workspace and what has been gathered.
class BenchmarkRun {
public:
    BenchmarkRun(RunHost& host, uint32_t mask, const RunEnvironment& env, BenchWorkspace& ws)
        : m_host(host), m_mask(mask), m_env(env), m_ws(ws),
          m_count(std::popcount(mask & kMaskAll))
    {
    }

    RunOutcome Run();

private:
    bool Prepare(const std::string& driveRoot);
    void RunDriveTests(uint32_t sizeMb);
    void RunCopyTests(bool opsPerMin);
    bool StopRequested();
    void Record(const char* name, ScoreId score, uint64_t bytes, uint32_t passes,
                int32_t elapsedMs, bool cacheBypassed, const TestFault& fault);
    void RecomputeCopyAndOverall();
    void CleanUp();

    RunHost& m_host;
    const uint32_t m_mask;
    const RunEnvironment& m_env;
    BenchWorkspace& m_ws;
    const int m_count;
    int m_number = 0;
    RunOutcome m_outcome;
};

RunOutcome BenchmarkRun::Run()
{
    const std::optional<std::string> driveText = m_host.SelectedDriveText();
    if (!driveText) return m_outcome;
    const std::optional<uint32_t> sizeMb = m_host.SelectedTestSizeMb();
    if (!sizeMb) return m_outcome;

    m_outcome.started = true;
    m_host.EnableControls(false);
    if (Prepare(DriveRootOfItem(*driveText))) {
        m_outcome.tested = true;
        // A work file that cannot be made or removed shows in the tests that use it.
        (void)m_ws.CreateWorkFile();
        RunDriveTests(*sizeMb);
        m_host.SetValue(kScoreDisk, CompositeOf(m_host, kDriveScores, 2));
        (void)m_ws.DeleteWorkFile();
        RunCopyTests(m_host.UnitsOpsPerMin());
        RecomputeCopyAndOverall();
    }
    CleanUp();
    m_host.EnableControls(true);
    return m_outcome;
}

bool BenchmarkRun::Prepare(const std::string& driveRoot)
{
    if (!m_ws.HasBuffer()) {
        RunFailure failure = RunLevelFailure("", Errno(ENOMEM), "");
        failure.message = "Cannot allocate the 1 MiB data buffer: out of memory";
        m_outcome.failures.push_back(failure);
        return false;
    }
    if (const Errno error = m_ws.MakeWorkDirectory(driveRoot); !error.ok()) {
        m_outcome.failures.push_back(RunLevelFailure(
            driveRoot, error, "Cannot create the work directory in " + driveRoot));
        return false;
    }
    if (const Errno error = m_ws.MakeWorkFileName(); !error.ok()) {
        const std::string& directory = m_ws.WorkDirectoryPath();
        m_outcome.failures.push_back(RunLevelFailure(
            directory, error, "Cannot choose a work file name in " + directory));
        return false;
    }
    return true;
}

bool BenchmarkRun::StopRequested()
{
    if (m_ws.Cancelled()) m_outcome.cancelled = true;
    return m_outcome.cancelled;
}

void BenchmarkRun::RunDriveTests(uint32_t sizeMb)
{
    for (const DriveTestEntry& test : kDriveTests) {
        if (!(m_mask & test.maskBit)) continue;
        if (StopRequested()) return;
        m_host.TestStarting(test.name, ++m_number, m_count);
        const DriveTestResult result = test.run(m_ws, sizeMb);
        if (StopRequested()) return;
        m_host.SetValue(test.score, static_cast<int32_t>(static_cast<uint32_t>(result.kbPerSec)));
        Record(test.name, test.score, result.bytes, result.passes, result.elapsedMs,
               result.cacheBypassed, result.fault);
    }
}

void BenchmarkRun::RunCopyTests(bool opsPerMin)
{
    for (const CopyTestEntry& test : kCopyTests) {
        if (!(m_mask & test.maskBit)) continue;
        if (StopRequested()) return;
        uint32_t fileBytes = test.fileBytes;
        if (fileBytes == 0) {
            const std::optional<uint32_t> chosen = m_host.SelectedCopySizeBytes();
            if (!chosen) continue;
            fileBytes = *chosen;
        }
        m_host.TestStarting(test.name, ++m_number, m_count);
        const CopyResult result = CopyTest(m_ws, fileBytes, m_env.copySeconds);
        if (StopRequested()) return;
        const uint32_t opsPerMinute = result.operations * 6u;
        m_host.SetPair(test.score, static_cast<int32_t>(result.kbPerSec),
                       static_cast<int32_t>(opsPerMinute));
        m_host.SetValue(test.score, static_cast<int32_t>(opsPerMin ? opsPerMinute : result.kbPerSec));
        Record(test.name, test.score, uint64_t{result.copies} * 2u * fileBytes, result.copies,
               result.elapsedMs, result.cacheBypassed, result.fault);
    }
}

void BenchmarkRun::Record(const char* name, ScoreId score, uint64_t bytes, uint32_t passes,
                          int32_t elapsedMs, bool cacheBypassed, const TestFault& fault)
{
    m_outcome.tests.push_back(TestRecord{name, score, bytes, passes, elapsedMs, cacheBypassed});
    if (fault.happened()) m_outcome.failures.push_back(TestFailure(name, fault));
    if (!cacheBypassed) m_outcome.failures.push_back(CacheNotBypassed(name));
}

void BenchmarkRun::RecomputeCopyAndOverall()
{
    m_host.SetValue(kScoreCopy, CompositeOf(m_host, kCopyScores, 2));
    m_host.SetValue(kScoreAll, CompositeOf(m_host, kAllScores, 3));
}

void BenchmarkRun::CleanUp()
{
    const std::string directory = m_ws.WorkDirectoryPath();
    const Errno error = m_ws.RemoveWorkDirectory();
    if (error.code() == ENOENT) {
        // Someone else removed it during the run: nothing is left, but say so.
        m_outcome.failures.push_back(RunLevelFailure(
            directory, error, "The work directory " + directory + " was gone at the end of the run"));
    } else if (!error.ok()) {
        m_outcome.failures.push_back(RunLevelFailure(
            directory, error,
            "Cannot remove the work directory " + directory + " (left on the drive)"));
    }
}

}  // namespace

int32_t Composite(const int32_t* values, int count, int shift)
{
    uint32_t sum = 1;
    for (int i = 0; i < count; ++i) sum += static_cast<uint32_t>(values[i]);
    return static_cast<int32_t>(sum >> shift);
}

RunOutcome RunBenchmark(RunHost& host, uint32_t selectionMask, const RunEnvironment& env)
{
    BenchWorkspace ws(env.files, env.tick);
    ws.SetCancelFlag(env.cancel);
    BenchmarkRun run(host, selectionMask, env, ws);
    return run.Run();
}

}  // namespace velmora
