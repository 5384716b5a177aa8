// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/cli_app.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

#include "cli_dirs.h"
#include "json_reader.h"
#include "tests/support/fakes.h"
#include "tests/support/text_lines.h"

namespace velmora {
namespace {

using test::Call;
using test::CliTempDir;
using test::FaultyFiles;
using test::ManualTick;
using test::parseJson;
using test::treeSnapshot;

// Calls runCli inside the test process and checks its exit status and what it writes to the two
// output streams. Every test gets a fresh fixture whose CliContext refers to string streams, a
// file layer that can inject errors, a hand-driven clock and a cancel flag. A test sets those
// members first, calls Run, then reads m_out, m_err, the call counters or a treeSnapshot of the
// scratch directory. The streams keep growing over several Run calls, so a check on a later run
// alone needs the stream cleared in between. This helper builds entries for the fake drive list,
// with the mount point equal to the root.
DriveItem drive(const std::string& rootPath, const std::string& kind)
{
    DriveItem drive;
    drive.rootPath = rootPath;
    drive.mountPoint = rootPath;
    drive.kind = kind;
    return drive;
}

// RunCli on the real file system in a directory of the test's own, with a
// clock that moves 50 ms at every reading so the timed loops end at once.
class CliAppTest : public ::testing::Test {
protected:
    // The other members have their own initializers and are complete before this body runs,
    // m_context included, so the body may fill in the rest of the context.
    CliAppTest() : m_files(m_systemFiles)
    {
        m_tick.onRead = [](ManualTick& t) { t.advance(50); };
        m_context.cancel = &m_cancel;
        // These lambdas read the members when called, so a test can set m_cancelStatus or m_drives
        // after construction and the next run still sees it.
        m_context.cancelExitStatus = [this] { return m_cancelStatus; };
        m_context.listDrives = [this] { return m_drives; };
        // At 50 ms a reading, one second of copy time is used up after 20 readings of the clock.
        m_context.copySeconds = 1;
    }

    int Run(std::vector<std::string> args) { return runCli(args, m_context); }
    std::vector<std::string> runArgs(const std::string& tests)
    {
        return {"--drive", m_dir.path(), "--size", "1", "--tests", tests};
    }

    // The order of these members matters: m_files is built on m_systemFiles, and m_context on the
    // streams, m_files and m_tick, so each stands below what it uses. Destruction runs the other
    // way round and takes the context first.
    CliTempDir m_dir;
    SystemFiles m_systemFiles;
    FaultyFiles m_files;
    ManualTick m_tick;
    std::atomic<bool> m_cancel{false};
    int m_cancelStatus = 0;
    DriveChoices m_drives;
    std::ostringstream m_out, m_err;
    CliContext m_context{m_out, m_err, m_files, m_tick};
};

TEST_F(CliAppTest, UsageErrorGoesToStderrWithTheUsageText)
{
    EXPECT_EQ(Run({"--size", "3"}), kExitUsage);
    EXPECT_EQ(m_out.str(), "");
    EXPECT_NE(m_err.str().find("velmora-cli: --size must be one of"), std::string::npos);
    EXPECT_NE(m_err.str().find("Usage: velmora-cli"), std::string::npos);
    EXPECT_EQ(m_files.calls[Call::CreateDirectory], 0);
}

TEST_F(CliAppTest, HelpGoesToStdout)
{
    EXPECT_EQ(Run({"--help"}), kExitOk);
    // Searching backwards from position 0 tests for a prefix: the usage text must open the output,
    // not just occur in it.
    EXPECT_EQ(m_out.str().rfind("Usage: velmora-cli", 0), 0u);
    EXPECT_EQ(m_err.str(), "");
}

TEST_F(CliAppTest, ListDrivesMarksTheDefault)
{
    // The 1 is the zero-based index of the default, so the star belongs on the second line and the
    // JSON flag on list[1].
    m_drives = DriveChoices{
        {drive("/", "Hard Disk"), drive("/home/ann", "Hard Disk"), drive("/dev/shm", "RAM Disk")},
        1};
    EXPECT_EQ(Run({"--list-drives"}), kExitOk);
    EXPECT_EQ(m_out.str(), "  / (Hard Disk)\n* /home/ann (Hard Disk)\n  /dev/shm (RAM Disk)\n");

    // Without this, parseJson would get the text list of the first run in front of the object.
    m_out.str("");
    EXPECT_EQ(Run({"--list-drives", "--json"}), kExitOk);
    auto json = parseJson(m_out.str());
    ASSERT_TRUE(json) << m_out.str();
    const auto& list = json->at("drives");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].at("item").get<std::string>(), "/home/ann (Hard Disk)");
    EXPECT_EQ(list[1].at("root").get<std::string>(), "/home/ann");
    EXPECT_TRUE(list[1].at("default").get<bool>());
    EXPECT_FALSE(list[0].at("default").get<bool>());
}

// m_drives stays empty and no --drive is given, so there is nothing to fall back on. That counts
// as a failed run, not a usage error, and it ends before a work directory is made.
TEST_F(CliAppTest, NoDriveAtAllIsAClearFailure)
{
    EXPECT_EQ(Run({"--tests", "write", "--size", "1"}), kExitFailed);
    EXPECT_NE(m_err.str().find("no drive found"), std::string::npos);
    EXPECT_EQ(m_files.calls[Call::CreateDirectory], 0);
}

TEST_F(CliAppTest, WithoutDriveTheDefaultItemIsUsed)
{
    // Index 0 names a path that is not expected to exist, so a run that took the first entry
    // instead of the default would fail.
    m_drives = DriveChoices{
        {drive("/nonexistent-velmora-root", "Hard Disk"), drive(m_dir.path(), "Hard Disk")}, 1};
    EXPECT_EQ(Run({"--tests", "write", "--size", "1"}), kExitOk) << m_err.str();
    EXPECT_NE(m_out.str().find("Drive " + m_dir.path() + "\n"), std::string::npos) << m_out.str();
    EXPECT_TRUE(treeSnapshot(m_dir.path()).empty());
}

TEST_F(CliAppTest, ReportOnStdoutResultLinesOnStderr)
{
    EXPECT_EQ(Run(runArgs("write,read,2k")), kExitOk) << m_err.str();
    const std::string report = m_out.str();
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 13);
    EXPECT_EQ(report.find('\r'), std::string::npos);
    EXPECT_NE(report.find("Drive " + m_dir.path() + "\nDrive Size 1MB\n"), std::string::npos);
    std::vector<std::string> starts;
    // The figures vary, so just the first word of a result line is kept. That still pins down
    // which tests reported and in what order.
    for (const std::string& line : test::linesBesideDriveFacts(m_err.str()))
        starts.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(starts, (std::vector<std::string>{"Write", "Read", "2K"})) << m_err.str();
    EXPECT_NE(m_err.str().find(" ops/min "), std::string::npos);
    EXPECT_EQ(m_err.str().find("cache not bypassed"), std::string::npos);
    EXPECT_TRUE(treeSnapshot(m_dir.path()).empty());
}

TEST_F(CliAppTest, ProgressLinesOnlyWhenAsked)
{
    EXPECT_EQ(Run(runArgs("write,read")), kExitOk);
    EXPECT_EQ(m_err.str().find("(1/2)"), std::string::npos);

    // Only m_err is emptied, since this test looks at no report. The second number in the brackets
    // is how many tests were selected, so rread as the last of two shows (2/2).
    m_err.str("");
    m_context.progress = true;
    EXPECT_EQ(Run(runArgs("write,rread")), kExitOk);
    EXPECT_NE(m_err.str().find("Write (1/2)\n"), std::string::npos) << m_err.str();
    EXPECT_NE(m_err.str().find("Random Read (2/2)\n"), std::string::npos) << m_err.str();
}

TEST_F(CliAppTest, AFailedTestExitsOneWithTheSystemsReasonAndStillReports)
{
    // The hook returns an errno to make a call fail and 0 to let it through. Here one Write call,
    // picked by its number, finds the disk full.
    m_files.fault = [](Call call, const std::string&, int number) {
        return call == Call::Write && number == 1 ? ENOSPC : 0;
    };
    EXPECT_EQ(Run(runArgs("write")), kExitFailed);
    EXPECT_NE(m_err.str().find("No space left on device"), std::string::npos) << m_err.str();
    EXPECT_NE(m_out.str().find("Drive Size 1MB"), std::string::npos);
    EXPECT_TRUE(treeSnapshot(m_dir.path()).empty());
}

TEST_F(CliAppTest, CacheNotBypassedIsMarkedButNoFailure)
{
    // Refused unbuffered I/O is a remark on the result, not an error: the exit status stays 0 in
    // both output forms, and in the JSON cacheBypassed turns false while failures stays empty.
    m_files.refuseDirect = true;
    EXPECT_EQ(Run(runArgs("write")), kExitOk) << m_err.str();
    EXPECT_NE(m_err.str().find("Write "), std::string::npos);
    EXPECT_NE(
        m_err.str().find(" KB/s (cache not bypassed: the file system refused unbuffered I/O)\n"),
        std::string::npos)
        << m_err.str();

    m_out.str("");
    EXPECT_EQ(Run({"--drive", m_dir.path(), "--size", "1", "--tests", "write", "--json"}), kExitOk);
    auto json = parseJson(m_out.str());
    ASSERT_TRUE(json) << m_out.str();
    EXPECT_FALSE(json->at("tests").at(0).at("cacheBypassed").get<bool>());
    EXPECT_TRUE(json->at("failures").empty());
}

TEST_F(CliAppTest, WorkDirectoryThatCannotBeMadeNamesPathAndReason)
{
    m_files.fault = [](Call call, const std::string&, int) {
        return call == Call::CreateDirectory ? EACCES : 0;
    };
    EXPECT_EQ(Run(runArgs("disk")), kExitFailed);
    // A text run that got no work directory prints no report. With --json the object is printed
    // even then, as JsonIsPrintedAlsoWhenTheRunCouldNotTest checks.
    EXPECT_EQ(m_out.str(), "");
    EXPECT_NE(m_err.str().find(m_dir.path()), std::string::npos) << m_err.str();
    EXPECT_NE(m_err.str().find("Permission denied"), std::string::npos) << m_err.str();
}

TEST_F(CliAppTest, JsonCarriesScoresPairsTestsAndFailures)
{
    // One Read call fails in the middle of three tests. The run must still go on to 2k and keep
    // three entries under "tests", so tests[2] stays the copy test.
    m_files.fault = [](Call call, const std::string&, int number) {
        return call == Call::Read && number == 2 ? EIO : 0;
    };
    EXPECT_EQ(Run({"--drive", m_dir.path(), "--size", "1", "--tests", "write,read,2k", "--units",
                   "kbps", "--json", "--copy-size", "4"}),
              kExitFailed);
    std::string error;
    auto json = parseJson(m_out.str(), &error);
    ASSERT_TRUE(json) << error << "\n" << m_out.str();
    const auto& j = *json;
    EXPECT_EQ(j.at("drive").get<std::string>(), m_dir.path());
    EXPECT_EQ(j.at("sizeMb").get<double>(), 1);
    EXPECT_EQ(j.at("sizeText").get<std::string>(), "1MB");
    EXPECT_EQ(j.at("copySizeBytes").get<double>(), 4194304);
    EXPECT_EQ(j.at("copySizeText").get<std::string>(), "4MB");
    EXPECT_EQ(j.at("units").get<std::string>(), "kbps");
    EXPECT_TRUE(j.at("tested").get<bool>());
    EXPECT_FALSE(j.at("cancelled").get<bool>());
    ASSERT_EQ(j.at("selected").size(), 3u);
    EXPECT_EQ(j.at("selected").at(2).get<std::string>(), "2k");

    const auto& scores = j.at("scores");
    // Neither size follows the selection: one copy test ran, yet "pairs" holds four entries.
    EXPECT_EQ(scores.size(), 11u);
    // With --units kbps the score of a copy test is its KB/s figure, so the two must be equal.
    EXPECT_EQ(scores.at("2k").get<double>(), j.at("pairs").at("2k").at("kbPerSec").get<double>());
    EXPECT_EQ(j.at("pairs").size(), 4u);
    const double drive = scores.at("read").get<double>() + scores.at("write").get<double>() +
                         scores.at("rread").get<double>() + scores.at("rwrite").get<double>();
    // The sum is cut to an integer, raised by 1 and divided by 4 with a shift. A sum of 7 gives 8
    // >> 2 = 2, while 6 gives 7 >> 2 = 1.
    EXPECT_EQ(scores.at("disk").get<double>(),
              static_cast<double>((static_cast<uint32_t>(drive) + 1) >> 2));
    // Dividing by 8 holds although three tests were selected; the others add nothing. A drive sum
    // of 300 and a 2k score of 47 give 348 >> 3 = 43.
    EXPECT_EQ(scores.at("all").get<double>(),
              static_cast<double>(
                  (static_cast<uint32_t>(drive + scores.at("2k").get<double>()) + 1) >> 3));

    const auto& tests = j.at("tests");
    ASSERT_EQ(tests.size(), 3u);
    EXPECT_EQ(tests[0].at("test").get<std::string>(), "write");
    EXPECT_EQ(tests[0].at("name").get<std::string>(), "Write");
    EXPECT_EQ(tests[0].at("bytes").get<double>(), 1048576);
    EXPECT_GT(tests[0].at("elapsedMs").get<double>(), 0);
    EXPECT_EQ(tests[2].at("test").get<std::string>(), "2k");
    EXPECT_GT(tests[2].at("passes").get<double>(), 0);
    EXPECT_TRUE(tests[2].at("cacheBypassed").get<bool>());

    const auto& failures = j.at("failures");
    ASSERT_EQ(failures.size(), 1u);
    // Failures carry the display name "Read", whereas entries under "tests" carry the token and
    // put the display name under "name".
    EXPECT_EQ(failures[0].at("test").get<std::string>(), "Read");
    EXPECT_EQ(failures[0].at("reason").get<std::string>(), "Input/output error");
    EXPECT_NE(failures[0].at("path").get<std::string>().find(m_dir.path()), std::string::npos);
    EXPECT_NE(m_err.str().find("Input/output error"), std::string::npos);
}

TEST_F(CliAppTest, JsonIsPrintedAlsoWhenTheRunCouldNotTest)
{
    m_files.fault = [](Call call, const std::string&, int) {
        return call == Call::CreateDirectory ? EROFS : 0;
    };
    EXPECT_EQ(Run({"--drive", m_dir.path(), "--json"}), kExitFailed);
    auto json = parseJson(m_out.str());
    ASSERT_TRUE(json) << m_out.str();
    EXPECT_FALSE(json->at("tested").get<bool>());
    EXPECT_TRUE(json->at("tests").empty());
    EXPECT_EQ(json->at("failures").at(0).at("reason").get<std::string>(), "Read-only file system");
}

TEST_F(CliAppTest, CancelDuringACopyTestRemovesEverythingAndGivesTheSignalStatus)
{
    bool openedAfterCancel = false;
    // The cancel is raised as file 003 is opened, from inside the run. An open of 005 then shows
    // that copying went on; 004 is not checked, which leaves room for one more file. This relies
    // on the files being opened in rising order.
    m_files.before = [&](Call call, const std::string& path) {
        if (call != Call::Open) return;
        if (path.find("VELMORA.005") != std::string::npos) openedAfterCancel = true;
        if (path.find("VELMORA.003") != std::string::npos) m_cancel = true;
    };
    // 143 is 128 + 15, the usual shell status for SIGTERM. The runner must return what
    // cancelExitStatus gives, not one of its own codes.
    m_cancelStatus = 143;
    EXPECT_EQ(Run(runArgs("write,2k")), 143);
    EXPECT_FALSE(openedAfterCancel) << "the copy test went on after the cancel";
    // The write test had its turn before the cancel, but a cancelled text run still prints no
    // report.
    EXPECT_EQ(m_out.str(), "");
    EXPECT_NE(m_err.str().find("interrupted"), std::string::npos);
    EXPECT_TRUE(treeSnapshot(m_dir.path()).empty());
}

TEST_F(CliAppTest, CancelBeforeTheRunMakesNothing)
{
    m_cancel = true;
    m_cancelStatus = 130;
    EXPECT_EQ(Run(runArgs("write")), 130);
    EXPECT_EQ(m_files.calls[Call::CreateDirectory], 0);
}

TEST_F(CliAppTest, MissingOrNonDirectoryDriveNamesThePath)
{
    const std::string missing = m_dir.path() + "/no such dir";
    EXPECT_EQ(Run({"--drive", missing, "--tests", "write", "--size", "1"}), kExitFailed);
    EXPECT_NE(m_err.str().find("cannot use " + missing +
                               " as the drive: No such file or directory"),
              std::string::npos)
        << m_err.str();

    const std::string file = m_dir.path() + "/a file";
    // Written through m_systemFiles directly, so the set-up does not pass through the m_files
    // layer whose calls are counted below.
    ASSERT_TRUE(m_systemFiles.writeWholeFileBuffered(file, "x", 1).ok());
    m_err.str("");
    EXPECT_EQ(Run({"--drive", file, "--tests", "write", "--size", "1"}), kExitFailed);
    EXPECT_NE(m_err.str().find("cannot use " + file + " as the drive: Not a directory"),
              std::string::npos)
        << m_err.str();
    EXPECT_EQ(m_files.calls[Call::CreateDirectory], 0);
}

TEST_F(CliAppTest, UnwritableOutputIsAFailure)
{
    // With badbit set, insertions into the stream write nothing. The disk test itself can succeed,
    // so the exit status has to come from checking the stream.
    m_out.setstate(std::ios::badbit);
    EXPECT_EQ(Run(runArgs("write")), kExitFailed);
    EXPECT_NE(m_err.str().find("cannot write the output"), std::string::npos);
}

}  // namespace
}  // namespace velmora
