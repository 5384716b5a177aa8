// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The runner's history: runs of every kind kept after they end, listed,
// shown as they were, compared, and kept out on request.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_dirs.h"
#include "engine/platform/base64.h"
#include "program_run.h"
#include "tests/support/child_process.h"
#include "tests/support/short_copies.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;
using test::cliProgramPath;
using test::CliTempDir;
using test::ProgramResult;
using test::runProgram;

// Drives the command-line program as a child process and judges it by its exit status, what it
// prints and the history database it leaves. The fixture points XDG_DATA_HOME at a temporary
// directory for each test, so a test's first kept run has id 1 and later ones count up, and the
// tests rely on those ids and on the newest run being listed first. The status carries the
// verdict: 0 for success, 1 for a run that is missing, is not a run or cannot be compared, 2 for
// wrong options, 3 for a regression or a slow host.
std::string bytesOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened gives an empty string, not an error, so a caller comparing two
    // readings must first check that the earlier one is not empty.
    bytes << file.rdbuf();
    return bytes.str();
}

// Each test keeps its runs in a history of its own.
class HistoryProgram : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.made() && m_drive.made());
        setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
        unsetenv("VELMORA_NO_HISTORY");
    }
    void TearDown() override
    {
        unsetenv("XDG_DATA_HOME");
        setenv("VELMORA_NO_HISTORY", "1", 1);
    }
    std::string database() const { return m_home.path() + "/velmora/results.sqlite3"; }
    ProgramResult classicRun(const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args{"--drive", m_drive.path(), "--size", "10", "--tests", "read"};
        args.insert(args.end(), more.begin(), more.end());
        return runProgram(args);
    }
    ProgramResult depthRun(const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args{"--profile", "depth", "--drive",       m_drive.path(),
                                      "--size",    "10",    "--seconds",     "1",
                                      "--warmup",  "0",     "--depth-tests", "rnd4k-q32t1-read"};
        args.insert(args.end(), more.begin(), more.end());
        return runProgram(args);
    }
    std::string writeFile(const std::string& name, const Json& json)
    {
        const std::string path = m_home.path() + "/" + name;
        std::ofstream(path) << json.dump();
        return path;
    }

    CliTempDir m_home;
    CliTempDir m_drive;
};

TEST_F(HistoryProgram, KeepsRunsOfEveryKindListsAndShowsThem)
{
    const ProgramResult classic = classicRun();
    ASSERT_EQ(classic.exitStatus, 0) << classic.err;
    const ProgramResult depth = depthRun({"--json"});
    ASSERT_EQ(depth.exitStatus, 0) << depth.err;
    const ProgramResult sustained = runProgram({"--profile", "sustained", "--drive", m_drive.path(),
                                                "--gigabytes", "1", "--interval-ms", "200"});
    ASSERT_EQ(sustained.exitStatus, 0) << sustained.err;

    const ProgramResult list = runProgram({"--history", "--json"});
    ASSERT_EQ(list.exitStatus, 0) << list.err;
    const Json runs = Json::parse(list.out).at("runs");
    ASSERT_EQ(runs.size(), 3u) << list.out;
    EXPECT_EQ(runs[0].at("kind"), "sustained");
    EXPECT_EQ(runs[1].at("kind"), "depth");
    EXPECT_EQ(runs[2].at("kind"), "classic");
    for (const Json& run : runs) {
        EXPECT_EQ(run.at("drive"), m_drive.path());
        EXPECT_EQ(run.at("source"), "runner");
        EXPECT_FALSE(run.at("figures").empty()) << run.dump();
    }

    const ProgramResult text = runProgram({"--history"});
    EXPECT_NE(text.out.find("#3"), std::string::npos) << text.out;
    EXPECT_LT(text.out.find("sustained"), text.out.find("classic")) << text.out;
    EXPECT_NE(text.out.find("RND4K Q32T1 Read"), std::string::npos) << text.out;
    CliTempDir elsewhere;
    EXPECT_EQ(runProgram({"--history", "--drive", elsewhere.path(), "--json"}).out,
              "{\"format\":3,\"runs\":[]}\n");

    const ProgramResult shown = runProgram({"--show", runs[2].at("id").dump()});
    EXPECT_EQ(shown.exitStatus, 0);
    EXPECT_EQ(shown.out, classic.out);
    const ProgramResult shownJson = runProgram({"--show", "#" + runs[1].at("id").dump(), "--json"});
    EXPECT_EQ(shownJson.out, depth.out);
    const ProgramResult missing = runProgram({"--show", "99"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_NE(missing.err.find("no run #99"), std::string::npos) << missing.err;
}

// A run stopped by a signal after its first test is kept with what it
// measured, listed as stopped and never part of a baseline's spread.
TEST_F(HistoryProgram, AStoppedRunIsKeptAndListedAsStopped)
{
    // Stopped once the copy test's files are there, after the write test.
    const std::string drive = m_drive.path();
    const auto inCopyTest = [drive] {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(drive, error)) {
            if (entry.path().filename().string().rfind("TRUSKEL.", 0) != 0) continue;
            for (const auto& file : std::filesystem::directory_iterator(entry.path(), error))
                if (file.path().filename().string().rfind("VELMORA.0", 0) == 0) return true;
        }
        return false;
    };
    const ProgramResult stopped =
        runProgram({"--drive", drive, "--size", "1", "--tests", "write,2k"},
                   test::SignalPlan{SIGINT, inCopyTest, 300});
    ASSERT_EQ(stopped.exitStatus, 130) << stopped.err;
    EXPECT_TRUE(stopped.err.ends_with("velmora-cli: interrupted\n")) << stopped.err;

    const ProgramResult list = runProgram({"--history", "--json"});
    const Json runs = Json::parse(list.out).at("runs");
    ASSERT_EQ(runs.size(), 1u) << list.out;
    EXPECT_TRUE(runs[0].at("stopped").get<bool>());
    EXPECT_FALSE(runs[0].at("figures").empty()) << runs[0].dump();
    const ProgramResult text = runProgram({"--history"});
    EXPECT_NE(text.out.find("(stopped)\n"), std::string::npos) << text.out;

    const ProgramResult whole = classicRun();
    ASSERT_EQ(whole.exitStatus, 0) << whole.err;
    const Json both = Json::parse(runProgram({"--history", "--json"}).out).at("runs");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_FALSE(both[0].at("stopped").get<bool>());
}

// A drive whose path is not UTF-8 (a byte 0xFF in a directory's name): its
// runs are kept under its bytes, so --history --drive finds them, and a
// directory whose name differs only there does not; the JSON list gives the
// bytes back.
TEST_F(HistoryProgram, ADrivePathThatIsNotUtf8FindsItsRuns)
{
    const std::string odd = m_drive.path() + "/disk\xff" + "1";
    const std::string other = m_drive.path() + "/disk\xfe" + "1";
    ASSERT_TRUE(std::filesystem::create_directory(odd) && std::filesystem::create_directory(other));
    ASSERT_EQ(runProgram({"--drive", odd, "--size", "10", "--tests", "read"}).exitStatus, 0);
    ASSERT_EQ(runProgram({"--drive", other, "--size", "10", "--tests", "read"}).exitStatus, 0);

    const ProgramResult list = runProgram({"--history", "--drive", odd, "--json"});
    ASSERT_EQ(list.exitStatus, 0) << list.err;
    const Json runs = Json::parse(list.out).at("runs");
    ASSERT_EQ(runs.size(), 1u) << list.out;
    EXPECT_EQ(fromBase64(runs[0].at("driveBytes").get<std::string>()), odd) << list.out;
    // Listed as text, the byte that is not UTF-8 is escaped like any other.
    const ProgramResult text = runProgram({"--history", "--drive", odd});
    EXPECT_NE(text.out.find(m_drive.path() + "/disk\\3771"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find(m_drive.path() + "/disk\\3761"), std::string::npos) << text.out;
    EXPECT_TRUE(std::filesystem::is_empty(odd) && std::filesystem::is_empty(other));
}

TEST_F(HistoryProgram, NoSaveAndTheEnvironmentLeaveTheDatabaseByteIdentical)
{
    // This run has to be kept: it creates the database whose bytes are the reference for the rest
    // of the test.
    ASSERT_EQ(classicRun().exitStatus, 0);
    const std::string before = bytesOf(database());
    // Without this check, a database that was never written would read as empty both times and the
    // comparison below would pass.
    ASSERT_FALSE(before.empty());
    const ProgramResult unsaved = classicRun({"--no-save"});
    EXPECT_EQ(unsaved.exitStatus, 0) << unsaved.err;
    // The second way to keep a run out, tried with another kind of run: the variable has to work
    // without any option on the command line.
    setenv("VELMORA_NO_HISTORY", "1", 1);
    EXPECT_EQ(depthRun().exitStatus, 0);
    unsetenv("VELMORA_NO_HISTORY");
    EXPECT_EQ(bytesOf(database()), before);
    EXPECT_EQ(std::filesystem::directory_iterator(m_home.path() + "/velmora")->path(), database())
        << "no journal left beside it";
}

// With no home to keep it in, a run that would be kept says so once, after
// its output, and ends as it would; one not to be kept says nothing.
TEST_F(HistoryProgram, ARunWithNowhereToBeKeptSaysSoOnce)
{
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    const ProgramResult kept = classicRun();
    const ProgramResult notSaved = classicRun({"--no-save"});
    setenv("VELMORA_NO_HISTORY", "1", 1);
    const ProgramResult disabled = classicRun();
    unsetenv("VELMORA_NO_HISTORY");
    if (!home.empty()) setenv("HOME", home.c_str(), 1);

    const std::string line =
        "velmora-cli: this run was not kept: neither XDG_DATA_HOME nor HOME is set\n";
    EXPECT_EQ(kept.exitStatus, 0) << kept.err;
    const size_t at = kept.err.find(line);
    ASSERT_NE(at, std::string::npos) << kept.err;
    EXPECT_EQ(kept.err.find(line, at + 1), std::string::npos) << kept.err;
    EXPECT_EQ(kept.err.find("Read "), 0u) << "the run's own lines come first: " << kept.err;
    for (const ProgramResult* quiet : {&notSaved, &disabled}) {
        EXPECT_EQ(quiet->exitStatus, 0) << quiet->err;
        EXPECT_EQ(quiet->err.find("not kept"), std::string::npos) << quiet->err;
    }
}

// Asked to list or show with no history to read, the runner says which of the
// environment's settings leaves it without one.
TEST_F(HistoryProgram, ListingAndShowingWithoutAHistorySayWhy)
{
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    struct Case {
        bool disabled;
        const char* line;
    };
    for (const Case& c : {Case{true, "velmora-cli: no history: VELMORA_NO_HISTORY=1 is set\n"},
                          Case{false,
                               "velmora-cli: no history: neither XDG_DATA_HOME nor HOME "
                               "is set\n"}}) {
        SCOPED_TRACE(c.line);
        if (c.disabled) {
            setenv("VELMORA_NO_HISTORY", "1", 1);
        } else {
            unsetenv("XDG_DATA_HOME");
            unsetenv("HOME");
        }
        const ProgramResult list = runProgram({"--history"});
        const ProgramResult show = runProgram({"--show", "1"});
        unsetenv("VELMORA_NO_HISTORY");
        setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
        if (!home.empty()) setenv("HOME", home.c_str(), 1);
        for (const ProgramResult* asked : {&list, &show}) {
            EXPECT_EQ(asked->exitStatus, 1);
            EXPECT_EQ(asked->err, c.line);
        }
    }
}

TEST_F(HistoryProgram, ComparesKeptRunsAndFilesByTheirKey)
{
    const ProgramResult depth = depthRun({"--json"});
    ASSERT_EQ(depth.exitStatus, 0) << depth.err;
    const Json run = Json::parse(depth.out);

    const ProgramResult itself = runProgram({"--compare", "1", "1", "--json"});
    ASSERT_EQ(itself.exitStatus, 0) << itself.err;
    const Json same = Json::parse(itself.out);
    EXPECT_FALSE(same.at("regressed").get<bool>());
    for (const Json& figure : same.at("figures"))
        EXPECT_EQ(figure.at("changePercent")[1], 0.0) << figure.dump();

    // A baseline 20 % faster than the run (the run is 1/1.25 of it): a regression beyond 10 %, not beyond 25 %.
    Json faster = run;
    for (Json& test : faster.at("tests"))
        test.at("mbPerSec") = test.at("mbPerSec").get<double>() * 1.25;
    const std::string fasterPath = writeFile("faster.json", faster);
    const ProgramResult regressed =
        runProgram({"--compare", "1", "--baseline", fasterPath, "--threshold", "10"});
    EXPECT_EQ(regressed.exitStatus, 3) << regressed.out << regressed.err;
    EXPECT_NE(regressed.out.find("-20.0%"), std::string::npos) << regressed.out;
    EXPECT_NE(regressed.out.find('!'), std::string::npos) << regressed.out;
    EXPECT_EQ(
        runProgram({"--compare", "1", "--baseline", fasterPath, "--threshold", "25"}).exitStatus,
        0);

    // Another host and another day measure the same thing; another drive model does not.
    Json otherHost = run;
    otherHost["host"] = {{"name", "build-07"}, {"kernel", "6.12.0"}, {"machineIdHash", "00ff"}};
    otherHost["startedAt"] = "2026-01-02T03:04:05Z";
    const ProgramResult hosts =
        runProgram({"--compare", "1", writeFile("other-host.json", otherHost)});
    EXPECT_EQ(hosts.exitStatus, 0) << hosts.err;
    EXPECT_NE(hosts.out.find("build-07"), std::string::npos) << hosts.out;

    Json otherDrive = run;
    for (Json& device : otherDrive.at("storage").at("chain"))
        if (device.at("kind") == "disk") device["model"] = "Another Model 1TB";
    const std::string otherDrivePath = writeFile("other-drive.json", otherDrive);
    const ProgramResult refused = runProgram({"--compare", "1", otherDrivePath});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.err.find("--across-keys"), std::string::npos) << refused.err;
    const ProgramResult marked = runProgram({"--compare", "1", otherDrivePath, "--across-keys"});
    EXPECT_EQ(marked.exitStatus, 0) << marked.err;
    EXPECT_NE(marked.out.find("(measured something else)"), std::string::npos) << marked.out;

    // A file that holds no run is a usage error.
    const ProgramResult notARun =
        runProgram({"--compare", "1", writeFile("list.json", Json{{"format", 3}})});
    EXPECT_EQ(notARun.exitStatus, 2);
    EXPECT_NE(notARun.err.find("not a run"), std::string::npos) << notARun.err;
}

// A run with --baseline is kept and then compared against it on stderr: exit
// status 3 where it is worse by more than the threshold; its own output stays
// as it is (the JSON alone on stdout).
TEST_F(HistoryProgram, ARunIsComparedWithItsBaselineOnceKept)
{
    const ProgramResult first = depthRun({"--json"});
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    const Json run = Json::parse(first.out);
    // Baselines far apart from any run of the same drive: four times as fast
    // (with a quarter of the latency), and a quarter as fast.
    Json faster = run;
    Json slower = run;
    for (size_t i = 0; i < run.at("tests").size(); ++i) {
        for (const char* figure : {"mbPerSec", "iops"}) {
            const double value = run.at("tests")[i].at(figure).get<double>();
            faster.at("tests")[i][figure] = value * 4;
            slower.at("tests")[i][figure] = value / 4;
        }
        for (const char* figure : {"p50LatencyUs", "p99LatencyUs"}) {
            const double value = run.at("tests")[i].at(figure).get<double>();
            faster.at("tests")[i][figure] = value / 4;
            slower.at("tests")[i][figure] = value * 4;
        }
    }
    const std::string fasterPath = writeFile("faster.json", faster);

    const ProgramResult better =
        depthRun({"--json", "--baseline", writeFile("slower.json", slower)});
    EXPECT_EQ(better.exitStatus, 0) << better.err;
    EXPECT_EQ(Json::parse(better.out).at("profile"), "depth");
    EXPECT_NE(better.err.find("slower.json"), std::string::npos) << better.err;
    EXPECT_NE(better.err.find("this run"), std::string::npos) << better.err;
    EXPECT_EQ(better.err.find("% !"), std::string::npos) << better.err;

    const ProgramResult worse = depthRun({"--baseline", fasterPath, "--threshold", "10"});
    EXPECT_EQ(worse.exitStatus, 3) << worse.err;
    EXPECT_NE(worse.out.find("RND4K Q32T1"), std::string::npos) << worse.out;
    EXPECT_NE(worse.err.find("(baseline)"), std::string::npos) << worse.err;
    EXPECT_NE(worse.err.find("% !"), std::string::npos) << worse.err;
    // ... and kept all the same, as the first is, whose id is a baseline too.
    EXPECT_NE(runProgram({"--history"}).out.find("#3"), std::string::npos);
    EXPECT_EQ(depthRun({"--baseline", "#1", "--threshold", "1000"}).exitStatus, 0);

    const ProgramResult missing = depthRun({"--baseline", "99"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_NE(missing.err.find("no run #99 in the history"), std::string::npos) << missing.err;
    // A run that could not test has nothing to compare: its own failure is the status.
    const ProgramResult untested =
        runProgram({"--drive", m_drive.path() + "/missing", "--baseline", fasterPath});
    EXPECT_EQ(untested.exitStatus, 1);
    EXPECT_EQ(untested.err.find("this run"), std::string::npos) << untested.err;
}

// Two runners that end together both land, each with its own report.
TEST_F(HistoryProgram, TwoRunnersEndingTogetherAreBothKept)
{
    CliTempDir otherDrive;
    std::vector<std::unique_ptr<test::ChildProcess>> runners;
    for (const std::string& drive : {m_drive.path(), otherDrive.path()}) {
        test::ChildOptions options;
        options.argv = {cliProgramPath(), "--drive", drive, "--size", "10", "--tests", "2k"};
        options.extraEnv = {test::kShortCopies};
        runners.push_back(std::make_unique<test::ChildProcess>(options));
    }
    for (auto& runner : runners) {
        const test::ChildResult result = runner->wait(120);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.err.find("history"), std::string::npos) << result.err;
    }
    const Json runs = Json::parse(runProgram({"--history", "--json"}).out).at("runs");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NE(runs[0].at("drive"), runs[1].at("drive"));
}

// A damaged history is moved aside; the run's report and status stay whole.
TEST_F(HistoryProgram, ARunOnADamagedHistoryKeepsItsReport)
{
    ASSERT_EQ(classicRun().exitStatus, 0);
    ASSERT_EQ(classicRun().exitStatus, 0);
    // Cutting the file in half keeps its beginning in place but loses pages it refers to, so the
    // file is there yet not whole.
    std::filesystem::resize_file(database(), std::filesystem::file_size(database()) / 2);
    const ProgramResult run = classicRun();
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("Drive Size 10MB"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("was damaged"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("kept as"), std::string::npos) << run.err;
    const ProgramResult list = runProgram({"--history", "--json"});
    // The two earlier runs went with the damaged file; the new database holds the run that found
    // the damage.
    EXPECT_EQ(Json::parse(list.out).at("runs").size(), 1u) << list.out;
}

// Listing and showing read beside a writer that holds its lock, without
// waiting for it.
TEST_F(HistoryProgram, ListingAndShowingDoNotWaitForAWriter)
{
    ASSERT_EQ(classicRun().exitStatus, 0);
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(database().c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; DELETE FROM figures", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--history"}, {"--show", "1"}}) {
        SCOPED_TRACE(args.front());
        const auto start = std::chrono::steady_clock::now();
        const ProgramResult read = runProgram(args);
        // A writer's lock is waited for up to ten seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_EQ(read.exitStatus, 0) << read.err;
        EXPECT_EQ(read.err, "");
        EXPECT_NE(read.out.find(args.front() == "--history" ? "#1" : "Drive Size 10MB"),
                  std::string::npos)
            << read.out;
    }
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}

TEST(HistoryOptions, UsageErrors)
{
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--threshold", "5"}, "--threshold needs --compare"},
        {{"--history", "--baseline", "3"}, "--baseline needs --compare"},
        {{"--threshold", "5"}, "--threshold needs --compare, or --baseline with a run"},
        {{"--baseline", "1", "--csv"}, "--csv needs --compare"},
        {{"--compare", "3"}, "--compare needs two runs"},
        {{"--show", "abc"}, "--show needs the id"},
        {{"--history", "--no-save"}, "--no-save applies to a run"},
        {{"--compare", "1", "2", "--threshold", "-1"}, "--threshold must be"},
        {{"--csv"}, "--csv needs --compare"},
        {{"--compare", "1", "2", "--csv", "--json"}, "--csv and --json"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = runProgram(c.args);
        EXPECT_EQ(result.exitStatus, 2) << c.says;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
}

// Results fetched from a fleet, results/HOST/depth.json: grouped, each host
// beside the fleet's median, the slow one flagged (exit 3), the latency
// percentiles of every transfer pooled; as text, JSON and CSV.
TEST_F(HistoryProgram, RunsOfAFleetAreComparedAsOne)
{
    const ProgramResult depth = depthRun({"--json", "--no-save"});
    ASSERT_EQ(depth.exitStatus, 0) << depth.err;
    const Json run = Json::parse(depth.out);
    const Json& measured = run.at("tests").at(0);
    const uint64_t transfers = measured.at("latencyHistogram").at("count").get<uint64_t>();
    ASSERT_GT(transfers, 0u);

    // Three hosts, or three inventory entries on one machine (the same host name).
    for (const bool sameName : {false, true}) {
        std::vector<std::string> files;
        for (const auto& [host, share] :
             {std::pair{"alpha", 1.0}, std::pair{"beta", 0.5}, std::pair{"gamma", 1.02}}) {
            Json result = run;
            result["host"]["name"] = sameName ? "node" : host;
            result.at("tests").at(0).at("mbPerSec") = measured.at("mbPerSec").get<double>() * share;
            std::filesystem::create_directories(m_home.path() + "/results/" + host);
            files.push_back(writeFile(std::string("results/") + host + "/depth.json", result));
        }
        const std::string slowName = sameName ? "node (" + files[1] + ")" : "beta";
        std::vector<std::string> args{"--compare"};
        args.insert(args.end(), files.begin(), files.end());

        const ProgramResult text = runProgram(args);
        EXPECT_EQ(text.exitStatus, 3) << text.out << text.err;
        EXPECT_EQ(text.err, "");
        EXPECT_NE(text.out.find("\nSlow hosts: " + slowName + "\n"), std::string::npos) << text.out;
        EXPECT_NE(text.out.find("all transfers pooled"), std::string::npos) << text.out;

        args.push_back("--json");
        const ProgramResult json = runProgram(args);
        EXPECT_EQ(json.exitStatus, 3) << json.err;
        const Json fleet = Json::parse(json.out);
        EXPECT_EQ(fleet.at("slowHosts"), Json::array({slowName})) << json.out;
        ASSERT_EQ(fleet.at("groups").size(), 1u);
        const Json& pooled = fleet.at("groups")[0].at("pooledLatency")[0];
        EXPECT_EQ(pooled.at("transfers").get<uint64_t>(), 3 * transfers);
        // Three copies of one histogram pool to the same percentiles.
        EXPECT_NEAR(pooled.at("p99LatencyUs").get<double>(),
                    measured.at("p99LatencyUs").get<double>(),
                    measured.at("p99LatencyUs").get<double>() / 64)
            << json.out;

        args.back() = "--csv";
        const ProgramResult csv = runProgram(args);
        EXPECT_EQ(csv.exitStatus, 3) << csv.err;
        EXPECT_EQ(
            csv.out.rfind("comparisonKey,kind,storage,test,name,figure,unit,host,value,median,", 0),
            0u)
            << csv.out;
        EXPECT_NE(csv.out.find(",mbPerSec,MB/s," + slowName + ","), std::string::npos) << csv.out;
    }

    // A fleet of files needs no history on the machine that compares them.
    EXPECT_FALSE(std::filesystem::exists(database()));

    // A baseline named: the runs side by side against it, as for two runs of one host.
    const std::string alpha = m_home.path() + "/results/alpha/depth.json";
    const std::string beta = m_home.path() + "/results/beta/depth.json";
    const ProgramResult baseline = runProgram({"--compare", beta, "--baseline", alpha});
    EXPECT_EQ(baseline.exitStatus, 3) << baseline.out << baseline.err;
    EXPECT_EQ(baseline.out.find("Slow hosts"), std::string::npos) << baseline.out;
    EXPECT_NE(baseline.out.find("-50.0%"), std::string::npos) << baseline.out;
    EXPECT_EQ(runProgram({"--compare", beta, "--baseline", alpha, "--csv"}).exitStatus, 2);
}

// Repeated runs compare by their 95 % intervals: two whose intervals
// overlap are no significant change even 12 % apart (exit 0, "~"); two
// whose intervals lie apart by more than the threshold are a regression
// (exit 3, "!s"); single runs compare as before (12 % worse: exit 3) and
// are marked so. A fleet's host whose interval holds the median is not slow.
TEST_F(HistoryProgram, RepeatedRunsCompareByTheirIntervals)
{
    const ProgramResult measured = classicRun({"--runs", "3", "--json", "--no-save"});
    ASSERT_EQ(measured.exitStatus, 0) << measured.err;
    const Json run = Json::parse(measured.out);
    ASSERT_TRUE(run.at("tests").at(0).contains("intervals")) << measured.out;
    // The run's Read at kbPerSec, within [low, high] over 3 runs; none without.
    const auto readAt = [&run](double kbPerSec, std::optional<std::pair<double, double>> interval) {
        Json edited = run;
        edited.at("scores").at("read") = kbPerSec;
        Json& test = edited.at("tests").at(0);
        if (interval) {
            test["intervals"]["kbPerSec"] = {
                {"ci95Low", interval->first}, {"ci95High", interval->second}, {"runs", 3}};
        } else {
            test.erase("intervals");
        }
        return edited;
    };
    const std::string base = writeFile("base.json", readAt(100000, std::pair{90000, 110000}));
    const std::string overlapping =
        writeFile("overlapping.json", readAt(88000, std::pair{80000, 95000}));
    const std::string apart = writeFile("apart.json", readAt(80000, std::pair{76000, 84000}));

    const ProgramResult noise = runProgram({"--compare", base, overlapping});
    EXPECT_EQ(noise.exitStatus, 0) << noise.out << noise.err;
    EXPECT_NE(noise.out.find("88000 -12.0% ~\n"), std::string::npos) << noise.out;
    EXPECT_NE(noise.out.find("~ not significant"), std::string::npos) << noise.out;
    EXPECT_EQ(noise.out.find("single runs: no interval)"), std::string::npos) << noise.out;
    const ProgramResult noiseJson = runProgram({"--compare", base, overlapping, "--json"});
    const Json compared = Json::parse(noiseJson.out);
    EXPECT_FALSE(compared.at("regressed").get<bool>());
    EXPECT_EQ(compared.at("figures")[0].at("significant"), Json::array({nullptr, false}));
    EXPECT_EQ(compared.at("figures")[0].at("intervals")[1].at("ci95Low"), 80000);
    EXPECT_FALSE(compared.at("runs")[1].at("singleRuns").get<bool>());

    const ProgramResult regression = runProgram({"--compare", base, apart, "--threshold", "10"});
    EXPECT_EQ(regression.exitStatus, 3) << regression.out << regression.err;
    EXPECT_NE(regression.out.find("80000 -20.0% !s\n"), std::string::npos) << regression.out;
    // Apart, but by less than the threshold: significant, not a regression.
    EXPECT_EQ(runProgram({"--compare", base, apart, "--threshold", "25"}).exitStatus, 0);

    const std::string singleBase = writeFile("single-base.json", readAt(100000, std::nullopt));
    const std::string single = writeFile("single.json", readAt(88000, std::nullopt));
    const ProgramResult singles = runProgram({"--compare", singleBase, single});
    EXPECT_EQ(singles.exitStatus, 3) << singles.out << singles.err;
    EXPECT_NE(singles.out.find("88000 -12.0% !\n"), std::string::npos) << singles.out;
    EXPECT_NE(singles.out.find("(single runs: no interval)"), std::string::npos) << singles.out;
    // A repeated run against a single one: the threshold alone, as before.
    EXPECT_EQ(runProgram({"--compare", singleBase, overlapping}).exitStatus, 3);

    // A fleet: the slow host's interval holds the median, so it is not slow;
    // without its interval it is.
    for (const bool repeated : {true, false}) {
        SCOPED_TRACE(repeated ? "repeated" : "single");
        std::vector<std::string> args{"--compare"};
        for (const auto& [host, kbPerSec] :
             {std::pair{"alpha", 100000.0}, std::pair{"beta", 100000.0},
              std::pair{"gamma", 85000.0}}) {
            Json result = readAt(kbPerSec, repeated ? std::optional(std::pair{80000.0, 101000.0})
                                                    : std::nullopt);
            result["host"]["name"] = host;
            args.push_back(writeFile(std::string("fleet-") + host + ".json", result));
        }
        const ProgramResult fleet = runProgram(args);
        EXPECT_EQ(fleet.exitStatus, repeated ? 0 : 3) << fleet.out << fleet.err;
        EXPECT_NE(fleet.out.find(repeated ? "\nSlow hosts: none\n" : "\nSlow hosts: gamma\n"),
                  std::string::npos)
            << fleet.out;
        EXPECT_EQ(fleet.out.find("85000 ~") != std::string::npos, repeated) << fleet.out;
    }
}

}  // namespace
}  // namespace velmora
