// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// velmora-cli --profile depth on the real file system: the table, the JSON
// of the fallback engine, a stop signal mid-test, and usage errors.

#include <signal.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli_dirs.h"
#include "json_reader.h"
#include "program_run.h"
#include "tests/support/text_lines.h"

namespace velmora {
namespace {

using test::CliTempDir;
using test::ProgramResult;
using test::runProgram;
using test::treeSnapshot;
using test::workFileMade;

using test::linesBesideDriveFacts;
using test::linesOf;

// The numbers after a row's caption.
std::vector<double> figuresOf(const std::string& row, size_t captionLength)
{
    // Cuts the caption off by length, because captions such as "RND4K Q1T1" hold digits that would
    // otherwise be read as figures. substr throws when the row is shorter than captionLength.
    std::vector<double> figures;
    std::istringstream in(row.substr(captionLength));
    // Extraction stops at the first token that is not a number, so a word or a dash in a cell
    // gives a shorter vector instead of an error. Callers therefore check the size before they
    // trust the contents.
    for (double figure; in >> figure;) figures.push_back(figure);
    return figures;
}

// Two tests with a Mix column: the header names the columns and the unit,
// a row per test in table order with nine figures, a stderr line per test
// and direction, the engine named, nothing left.
TEST(DepthProgram, TablePrintsEveryDirectionOfEachTestAndLeavesNothing)
{
    // The snapshot is taken once the directory exists and before the program starts, so a file
    // left behind, or one removed, makes the later comparison differ.
    CliTempDir dir;
    const auto before = treeSnapshot(dir.path());
    // The tests are asked for with rnd4k first, yet the rows below are expected with SEQ1M first:
    // the order of the argument must not decide the order of the table.
    const ProgramResult run =
        runProgram({"--profile", "depth", "--drive", dir.path(), "--size", "8", "--seconds", "1",
                    "--warmup", "0", "--depth-tests", "rnd4k-q1t1,seq1m-q1t1", "--mix", "50"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(treeSnapshot(dir.path()), before);

    const auto table = linesOf(run.out);
    // Two header lines, two rows and the closing line make five. This has to be an ASSERT, since
    // the checks below index up to table[4].
    ASSERT_EQ(table.size(), 5u) << run.out;
    EXPECT_EQ(table[0],
              "                Read                          Write                         Mix "
              "(50% read)");
    EXPECT_EQ(table[1],
              "Test                MB/s      IOPS    p99 µs      MB/s      IOPS    p99 µs      "
              "MB/s      IOPS    p99 µs");
    // rfind with position 0 can only match at the very start, so this is a prefix test. The four
    // spaces after the name belong to the caption column.
    EXPECT_EQ(table[2].rfind("SEQ1M Q1T1    ", 0), 0u) << table[2];
    EXPECT_EQ(table[3].rfind("RND4K Q1T1    ", 0), 0u) << table[3];
    for (const std::string& row : {table[2], table[3]}) {
        // 14 is the width of the caption column: ten characters of "SEQ1M Q1T1" and four spaces.
        const auto figures = figuresOf(row, 14);
        // Three directions (Read, Write, Mix) with three figures each: MB/s, IOPS and p99.
        ASSERT_EQ(figures.size(), 9u) << row;
        for (const double figure : figures) EXPECT_GT(figure, 0) << row;
    }
    // The engine is left to the program here, so either name passes; the rest of the line is
    // fixed.
    EXPECT_TRUE(table[4] == "MB/s: 10^6 bytes per second. Engine: io_uring." ||
                table[4] == "MB/s: 10^6 bytes per second. Engine: threads.")
        << table[4];

    const auto results = linesBesideDriveFacts(run.err);
    // Two tests in three directions give six lines. The first and the last are checked by name,
    // which pins the order: tests as in the table, Read first and Mix last within each.
    ASSERT_EQ(results.size(), 6u) << run.err;
    EXPECT_EQ(results[0].rfind("SEQ1M Q1T1 Read ", 0), 0u) << results[0];
    EXPECT_EQ(results[5].rfind("RND4K Q1T1 Mix ", 0), 0u) << results[5];
    EXPECT_NE(results[5].find(" MB/s "), std::string::npos) << results[5];
}

// The fallback engine, asked for through the environment: the JSON names it
// and gives every figure, the seed and the buffer memory.
TEST(DepthProgram, JsonOfTheFallbackEngineGivesEveryFigure)
{
    CliTempDir dir;
    // Set in the test's own process for the program to inherit. It is unset right after the run
    // and before the first ASSERT, which would return early and leave the variable set for later
    // tests.
    setenv("VELMORA_DEPTH_ENGINE", "threads", 1);
    // A one-second warm-up is asked for so that its transfers would show up in the counts below if
    // they were wrongly included.
    const ProgramResult run =
        runProgram({"--profile", "depth", "--drive", dir.path(), "--size", "8", "--seconds", "1",
                    "--warmup", "1", "--depth-tests", "rnd4k-q32t1", "--runs", "2", "--json"});
    unsetenv("VELMORA_DEPTH_ENGINE");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::string why;
    const auto json = test::parseJson(run.out, &why);
    ASSERT_TRUE(json) << why << "\n" << run.out;
    const test::json& j = *json;
    EXPECT_EQ(j.at("profile").get<std::string>(), "depth");
    EXPECT_EQ(j.at("engine").get<std::string>(), "threads");
    // A string: a 64-bit seed does not survive a reader's double.
    EXPECT_TRUE(j.at("seed").is_string());
    const std::string bufferMemory = j.at("bufferMemory").get<std::string>();
    EXPECT_TRUE(bufferMemory == "huge pages" || bufferMemory == "small pages") << bufferMemory;
    EXPECT_EQ(j.at("seconds").get<double>(), 1);
    EXPECT_TRUE(j.at("mixReadPercent").is_null());
    // One test without --mix runs as Read and Write, hence two entries and a null mixReadPercent
    // above.
    ASSERT_EQ(j.at("tests").size(), 2u);
    for (const test::json& t : j.at("tests")) {
        EXPECT_EQ(t.at("queueDepth").get<double>(), 32);
        EXPECT_EQ(t.at("threads").get<double>(), 1);
        EXPECT_EQ(t.at("blockBytes").get<double>(), 4096);
        EXPECT_GT(t.at("transfers").get<double>(), 0);
        // Percentiles can only rise with their rank. Equal neighbours are allowed, as few or
        // uniform transfers can put several ranks on the same latency.
        EXPECT_LE(t.at("p50LatencyUs").get<double>(), t.at("p99LatencyUs").get<double>());
        EXPECT_LE(t.at("p99LatencyUs").get<double>(), t.at("p999LatencyUs").get<double>());
        EXPECT_LE(t.at("p999LatencyUs").get<double>(), t.at("maxLatencyUs").get<double>());
        EXPECT_GT(t.at("meanLatencyUs").get<double>(), 0);
        EXPECT_EQ(t.at("cache").at("verdict").get<std::string>(), "bypassed");
        // Each run's figures; the test's are their medians, its counts their sums.
        ASSERT_EQ(t.at("runs").size(), 2u);
        // Both runs are read by index, which the ASSERT on the size just above makes valid.
        const test::json& first = t.at("runs").at(0);
        const test::json& second = t.at("runs").at(1);
        const auto figure = [](const test::json& figures, const char* key) {
            return figures.at(key).get<double>();
        };
        // The median of two values is their mean: runs at 100 and 110 MB/s must give 105. With
        // another --runs this formula would no longer hold.
        EXPECT_NEAR(figure(t, "mbPerSec"),
                    (figure(first, "mbPerSec") + figure(second, "mbPerSec")) / 2, 0.001);
        EXPECT_EQ(figure(t, "transfers"), figure(first, "transfers") + figure(second, "transfers"));
        // Bytes per millisecond divided by 1000 is MB/s: 8,000,000 bytes in 1000 ms are 8000 bytes
        // per ms, so 8 MB/s. The one percent leaves room for rounding in the printed figures. The
        // loop's run hides the program result of the same name.
        for (const test::json& run : t.at("runs"))
            EXPECT_NEAR(figure(run, "mbPerSec"),
                        figure(run, "bytes") / figure(run, "elapsedMs") / 1000,
                        figure(run, "mbPerSec") * 0.01);
        // The latencies of both runs' timed transfers, pooled: the warm-up's count in neither.
        const test::json& histogram = t.at("latencyHistogram");
        EXPECT_EQ(histogram.at("subBits"), 6);
        EXPECT_EQ(histogram.at("count"), t.at("transfers"));
        // Element 1 of a bucket is its count. The sum must equal the number of transfers, so a
        // latency lost from the buckets or entered twice fails here even if the histogram's own
        // count is right.
        uint64_t bucketed = 0;
        for (const test::json& bucket : histogram.at("buckets"))
            bucketed += bucket.at(1).get<uint64_t>();
        EXPECT_EQ(bucketed, t.at("transfers").get<uint64_t>());
        // The histogram is in nanoseconds and the test's figures in microseconds, hence the factor
        // of 1000 here and the division below.
        EXPECT_LE(histogram.at("minNs").get<double>(), figure(t, "p50LatencyUs") * 1000);
        EXPECT_NEAR(histogram.at("maxNs").get<double>() / 1000,
                    std::max(figure(first, "maxLatencyUs"), figure(second, "maxLatencyUs")), 0.001);
    }
    EXPECT_EQ(j.at("runsPerTest").get<double>(), 2);
    // The second entry is the write direction, so Read comes before Write in the JSON too.
    EXPECT_EQ(j.at("tests").at(1).at("test").get<std::string>(), "rnd4k-q32t1-write");
    EXPECT_TRUE(j.at("failures").empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// SIGINT or SIGTERM in the middle of RND4K Q32T1 Read: the stopping line at
// once, the transfers in flight end, the files go, and the status is the
// signal's.
TEST(DepthProgram, SignalMidTestRemovesTheWorkFilesAndGivesItsStatus)
{
    // The expected status is 128 plus the signal number, the shell's convention: SIGINT is 2 and
    // gives 130, SIGTERM is 15 and gives 143.
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        CliTempDir dir;
        // The condition looks for a work file, so the signal meets a run that has something to
        // remove. It captures dir by reference, so dir must outlive the run.
        test::SignalPlan plan{signal, [&] { return workFileMade(dir.path()); }, 1200};
        const ProgramResult run =
            runProgram({"--profile", "depth", "--drive", dir.path(), "--size", "8", "--seconds",
                        "60", "--depth-tests", "rnd4k-q32t1"},
                       plan, 30);
        // Zero means the program handled the signal and exited by itself. Dying from the signal
        // would skip its own clean-up.
        EXPECT_EQ(run.killedBy, 0);
        EXPECT_EQ(run.exitStatus, status) << run.err;
        // An interrupted run prints no partial table; its messages go to stderr only.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("velmora-cli: stopping: removing the work files…"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("velmora-cli: interrupted"), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

// Each row pairs a command line with the message it must be refused with. Numeric limits are
// probed with the first value outside the range, such as 101 for a share up to 100, and --runs at
// both ends with 0 and 10.
TEST(DepthProgram, UsageErrorsExitTwo)
{
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--seconds", "3"}, "--seconds needs --profile depth"},
        {{"--mix", "50"}, "--mix needs --profile depth"},
        {{"--profile", "depth", "--tests", "disk"}, "--tests does not apply to --profile depth"},
        {{"--profile", "depth", "--mix", "101"},
         "--mix must be a share of reads from 0 to 100 (%)"},
        {{"--profile", "depth", "--seconds", "0"},
         "--seconds must be a whole number of seconds from 1 to 3600"},
        {{"--profile", "depth", "--warmup", "601"},
         "--warmup must be a whole number of seconds from 0 to 600"},
        {{"--profile", "depth", "--depth-tests", "rnd4k-q64t1"},
         "--depth-tests: unknown test list \"rnd4k-q64t1\""},
        {{"--profile", "fast"}, "--profile must be classic, depth, sustained or verify"},
        {{"--precondition"}, "--precondition needs --profile depth"},
        {{"--profile", "depth", "--runs", "0"}, "--runs must be a whole number from 1 to 9"},
        {{"--profile", "depth", "--runs", "10"}, "--runs must be a whole number from 1 to 9"},
    };
    for (const auto& c : cases) {
        const ProgramResult run = runProgram(c.args);
        EXPECT_EQ(run.exitStatus, 2) << c.message;
        // The message must be the first line of stderr and complete, as the newline is part of the
        // compared prefix. Further text may follow it.
        EXPECT_EQ(run.err.rfind("velmora-cli: " + c.message + "\n", 0), 0u) << run.err;
    }
}

}  // namespace
}  // namespace velmora
