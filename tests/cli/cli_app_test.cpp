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

namespace velmora {
namespace {

using test::Call;
using test::CliTempDir;
using test::FaultyFiles;
using test::ManualTick;
using test::ParseJson;
using test::TreeSnapshot;

DriveItem Drive(const std::string& rootPath, const std::string& kind)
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
    CliAppTest() : files(systemFiles)
    {
        tick.onRead = [](ManualTick& t) { t.Advance(50); };
        context.cancel = &cancel;
        context.cancelExitStatus = [this] { return cancelStatus; };
        context.listDrives = [this] { return drives; };
        context.copySeconds = 1;
    }

    int Run(std::vector<std::string> args) { return RunCli(args, context); }
    std::vector<std::string> RunArgs(const std::string& tests)
    {
        return {"--drive", dir.Path(), "--size", "1", "--tests", tests};
    }

    CliTempDir dir;
    SystemFiles systemFiles;
    FaultyFiles files;
    ManualTick tick;
    std::atomic<bool> cancel{false};
    int cancelStatus = 0;
    DriveChoices drives;
    std::ostringstream out, err;
    CliContext context{out, err, files, tick};
};

TEST_F(CliAppTest, UsageErrorGoesToStderrWithTheUsageText)
{
    EXPECT_EQ(Run({"--size", "3"}), kExitUsage);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("velmora-cli: --size must be one of"), std::string::npos);
    EXPECT_NE(err.str().find("Usage: velmora-cli"), std::string::npos);
    EXPECT_EQ(files.calls[Call::CreateDirectory], 0);
}

TEST_F(CliAppTest, HelpGoesToStdout)
{
    EXPECT_EQ(Run({"--help"}), kExitOk);
    EXPECT_EQ(out.str().rfind("Usage: velmora-cli", 0), 0u);
    EXPECT_EQ(err.str(), "");
}

TEST_F(CliAppTest, ListDrivesMarksTheDefault)
{
    drives = DriveChoices{{Drive("/", "Hard Disk"), Drive("/home/ann", "Hard Disk"), Drive("/dev/shm", "RAM Disk")}, 1};
    EXPECT_EQ(Run({"--list-drives"}), kExitOk);
    EXPECT_EQ(out.str(), "  / (Hard Disk)\n* /home/ann (Hard Disk)\n  /dev/shm (RAM Disk)\n");

    out.str("");
    EXPECT_EQ(Run({"--list-drives", "--json"}), kExitOk);
    auto json = ParseJson(out.str());
    ASSERT_TRUE(json) << out.str();
    const auto& list = (*json)["drives"].Array();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1]["item"].String(), "/home/ann (Hard Disk)");
    EXPECT_EQ(list[1]["root"].String(), "/home/ann");
    EXPECT_TRUE(list[1]["default"].Boolean());
    EXPECT_FALSE(list[0]["default"].Boolean());
}

TEST_F(CliAppTest, NoDriveAtAllIsAClearFailure)
{
    EXPECT_EQ(Run({"--tests", "write", "--size", "1"}), kExitFailed);
    EXPECT_NE(err.str().find("no drive found"), std::string::npos);
    EXPECT_EQ(files.calls[Call::CreateDirectory], 0);
}

TEST_F(CliAppTest, WithoutDriveTheDefaultItemIsUsed)
{
    drives = DriveChoices{{Drive("/nonexistent-velmora-root", "Hard Disk"), Drive(dir.Path(), "Hard Disk")}, 1};
    EXPECT_EQ(Run({"--tests", "write", "--size", "1"}), kExitOk) << err.str();
    EXPECT_NE(out.str().find("Drive " + dir.Path() + "\n"), std::string::npos) << out.str();
    EXPECT_TRUE(TreeSnapshot(dir.Path()).empty());
}

TEST_F(CliAppTest, ReportOnStdoutResultLinesOnStderr)
{
    EXPECT_EQ(Run(RunArgs("write,read,2k")), kExitOk) << err.str();
    const std::string report = out.str();
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 13);
    EXPECT_EQ(report.find('\r'), std::string::npos);
    EXPECT_NE(report.find("Drive " + dir.Path() + "\nDrive Size 1MB\n"), std::string::npos);
    std::istringstream lines(err.str());
    std::string line;
    std::vector<std::string> starts;
    while (std::getline(lines, line)) starts.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(starts, (std::vector<std::string>{"Write", "Read", "2K"})) << err.str();
    EXPECT_NE(err.str().find(" ops/min "), std::string::npos);
    EXPECT_EQ(err.str().find("cache not bypassed"), std::string::npos);
    EXPECT_TRUE(TreeSnapshot(dir.Path()).empty());
}

TEST_F(CliAppTest, ProgressLinesOnlyWhenAsked)
{
    EXPECT_EQ(Run(RunArgs("write,read")), kExitOk);
    EXPECT_EQ(err.str().find("(1/2)"), std::string::npos);

    err.str("");
    context.progress = true;
    EXPECT_EQ(Run(RunArgs("write,rread")), kExitOk);
    EXPECT_NE(err.str().find("Write (1/2)\n"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Random Read (2/2)\n"), std::string::npos) << err.str();
}

TEST_F(CliAppTest, AFailedTestExitsOneWithTheSystemsReasonAndStillReports)
{
    files.fault = [](Call call, const std::string&, int number) {
        return call == Call::Write && number == 1 ? ENOSPC : 0;
    };
    EXPECT_EQ(Run(RunArgs("write")), kExitFailed);
    EXPECT_NE(err.str().find("No space left on device"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("Drive Size 1MB"), std::string::npos);
    EXPECT_TRUE(TreeSnapshot(dir.Path()).empty());
}

TEST_F(CliAppTest, CacheNotBypassedIsMarkedButNoFailure)
{
    files.refuseDirect = true;
    EXPECT_EQ(Run(RunArgs("write")), kExitOk) << err.str();
    EXPECT_NE(err.str().find("Write "), std::string::npos);
    EXPECT_NE(err.str().find(" KB/s (cache not bypassed: the file system refused unbuffered I/O)\n"), std::string::npos) << err.str();

    out.str("");
    EXPECT_EQ(Run({"--drive", dir.Path(), "--size", "1", "--tests", "write", "--json"}), kExitOk);
    auto json = ParseJson(out.str());
    ASSERT_TRUE(json) << out.str();
    EXPECT_FALSE((*json)["tests"].Array().at(0)["cacheBypassed"].Boolean());
    EXPECT_TRUE((*json)["failures"].Array().empty());
}

TEST_F(CliAppTest, WorkDirectoryThatCannotBeMadeNamesPathAndReason)
{
    files.fault = [](Call call, const std::string&, int) {
        return call == Call::CreateDirectory ? EACCES : 0;
    };
    EXPECT_EQ(Run(RunArgs("disk")), kExitFailed);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find(dir.Path()), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Permission denied"), std::string::npos) << err.str();
}

TEST_F(CliAppTest, JsonCarriesScoresPairsTestsAndFailures)
{
    files.fault = [](Call call, const std::string&, int number) {
        return call == Call::Read && number == 2 ? EIO : 0;
    };
    EXPECT_EQ(Run({"--drive", dir.Path(), "--size", "1", "--tests", "write,read,2k", "--units",
                   "kbps", "--json", "--copy-size", "4"}),
              kExitFailed);
    std::string error;
    auto json = ParseJson(out.str(), &error);
    ASSERT_TRUE(json) << error << "\n" << out.str();
    const auto& j = *json;
    EXPECT_EQ(j["drive"].String(), dir.Path());
    EXPECT_EQ(j["sizeMb"].Number(), 1);
    EXPECT_EQ(j["sizeText"].String(), "1MB");
    EXPECT_EQ(j["copySizeBytes"].Number(), 4194304);
    EXPECT_EQ(j["copySizeText"].String(), "4MB");
    EXPECT_EQ(j["units"].String(), "kbps");
    EXPECT_TRUE(j["tested"].Boolean());
    EXPECT_FALSE(j["cancelled"].Boolean());
    ASSERT_EQ(j["selected"].Array().size(), 3u);
    EXPECT_EQ(j["selected"].Array()[2].String(), "2k");

    const auto& scores = j["scores"];
    EXPECT_EQ(scores.Object().size(), 11u);
    EXPECT_EQ(scores["2k"].Number(), j["pairs"]["2k"]["kbPerSec"].Number());
    EXPECT_EQ(j["pairs"].Object().size(), 4u);
    const double drive = scores["read"].Number() + scores["write"].Number() +
                         scores["rread"].Number() + scores["rwrite"].Number();
    EXPECT_EQ(scores["disk"].Number(), static_cast<double>((static_cast<uint32_t>(drive) + 1) >> 2));
    EXPECT_EQ(scores["all"].Number(),
              static_cast<double>((static_cast<uint32_t>(drive + scores["2k"].Number()) + 1) >> 3));

    const auto& tests = j["tests"].Array();
    ASSERT_EQ(tests.size(), 3u);
    EXPECT_EQ(tests[0]["test"].String(), "write");
    EXPECT_EQ(tests[0]["name"].String(), "Write");
    EXPECT_EQ(tests[0]["bytes"].Number(), 1048576);
    EXPECT_GT(tests[0]["elapsedMs"].Number(), 0);
    EXPECT_EQ(tests[2]["test"].String(), "2k");
    EXPECT_GT(tests[2]["passes"].Number(), 0);
    EXPECT_TRUE(tests[2]["cacheBypassed"].Boolean());

    const auto& failures = j["failures"].Array();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0]["test"].String(), "Read");
    EXPECT_EQ(failures[0]["reason"].String(), "Input/output error");
    EXPECT_NE(failures[0]["path"].String().find(dir.Path()), std::string::npos);
    EXPECT_NE(err.str().find("Input/output error"), std::string::npos);
}

TEST_F(CliAppTest, JsonIsPrintedAlsoWhenTheRunCouldNotTest)
{
    files.fault = [](Call call, const std::string&, int) {
        return call == Call::CreateDirectory ? EROFS : 0;
    };
    EXPECT_EQ(Run({"--drive", dir.Path(), "--json"}), kExitFailed);
    auto json = ParseJson(out.str());
    ASSERT_TRUE(json) << out.str();
    EXPECT_FALSE((*json)["tested"].Boolean());
    EXPECT_TRUE((*json)["tests"].Array().empty());
    EXPECT_EQ((*json)["failures"].Array().at(0)["reason"].String(), "Read-only file system");
}

TEST_F(CliAppTest, CancelDuringACopyTestRemovesEverythingAndGivesTheSignalStatus)
{
    bool openedAfterCancel = false;
    files.before = [&](Call call, const std::string& path) {
        if (call != Call::Open) return;
        if (path.find("VELMORA.005") != std::string::npos) openedAfterCancel = true;
        if (path.find("VELMORA.003") != std::string::npos) cancel = true;
    };
    cancelStatus = 143;
    EXPECT_EQ(Run(RunArgs("write,2k")), 143);
    EXPECT_FALSE(openedAfterCancel) << "the copy test went on after the cancel";
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("interrupted"), std::string::npos);
    EXPECT_TRUE(TreeSnapshot(dir.Path()).empty());
}

TEST_F(CliAppTest, CancelBeforeTheRunMakesNothing)
{
    cancel = true;
    cancelStatus = 130;
    EXPECT_EQ(Run(RunArgs("write")), 130);
    EXPECT_EQ(files.calls[Call::CreateDirectory], 0);
}

TEST_F(CliAppTest, MissingOrNonDirectoryDriveNamesThePath)
{
    const std::string missing = dir.Path() + "/no such dir";
    EXPECT_EQ(Run({"--drive", missing, "--tests", "write", "--size", "1"}), kExitFailed);
    EXPECT_NE(err.str().find("cannot use " + missing + " as the drive: No such file or directory"),
              std::string::npos)
        << err.str();

    const std::string file = dir.Path() + "/a file";
    ASSERT_TRUE(systemFiles.WriteWholeFileBuffered(file, "x", 1).ok());
    err.str("");
    EXPECT_EQ(Run({"--drive", file, "--tests", "write", "--size", "1"}), kExitFailed);
    EXPECT_NE(err.str().find("cannot use " + file + " as the drive: Not a directory"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(files.calls[Call::CreateDirectory], 0);
}

TEST_F(CliAppTest, UnwritableOutputIsAFailure)
{
    out.setstate(std::ios::badbit);
    EXPECT_EQ(Run(RunArgs("write")), kExitFailed);
    EXPECT_NE(err.str().find("cannot write the output"), std::string::npos);
}

}  // namespace
}  // namespace velmora
