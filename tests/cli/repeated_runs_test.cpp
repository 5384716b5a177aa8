// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Classic tests measured in a row (--runs, --until-stable) through the
// runner on the real file system, with a clock whose steps vary so the runs
// differ: the report's 13 lines as a single run lays them out, with the
// medians, and each repeated figure's interval after them; the JSON keeps
// every run; a test that does not settle is named.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_app.h"
#include "cli_dirs.h"
#include "engine/run/confidence_interval.h"
#include "history/result_store.h"
#include "json_reader.h"
#include "output/figure_text.h"
#include "output/report.h"
#include "tests/support/fakes.h"
#include "tests/support/text_lines.h"

namespace velmora {
namespace {

using test::CliTempDir;
using test::json;
using test::ManualTick;
using test::parseJson;
using test::treeSnapshot;

// Runs the command line in-process against a temporary directory while a manual clock decides how
// long everything seems to take. Each clock reading moves time on by a varying step, so repeated
// measurements differ, or by a fixed step once a test sets steadyClock. run() clears both streams
// first, so they hold the last run's output alone, and keptJson() reads back what the history
// stored. The tests compare report, JSON and history with medians and intervals worked out afresh
// from the kept runs.
class RepeatedRuns : public ::testing::Test {
protected:
    RepeatedRuns()
    {
        // 40, 50 or 60 ms a reading, in turn: each run's figures its own.
        m_tick.onRead = [this](ManualTick& t) {
            // The flag is read at each tick, so a test can switch between varying and equal steps
            // from one run to the next.
            t.advance(steadyClock ? 50 : 40 + 10 * (t.reads % 3));
        };
        m_context.copySeconds = 1;
        // The history has a directory of its own, so the measured directory can be checked for
        // being empty.
        m_context.historyPath = m_history.path() + "/results.sqlite3";
    }

    int run(std::vector<std::string> args)
    {
        m_out.str("");
        m_err.str("");
        // The common options go in front of the test's own, and the small size keeps every run
        // short.
        args.insert(args.begin(), {"--drive", m_dir.path(), "--size", "1"});
        return runCli(args, m_context);
    }
    // The JSON the last run was kept with.
    json keptJson()
    {
        ResultStore store(m_context.historyPath, HistoryAccess::Read);
        const std::vector<KeptRun> runs = store.runs();
        // The first kept run is the newest. An empty history gives a null value, which fails a
        // test's check instead of calling front() on an empty vector.
        return runs.empty() ? json() : json::parse(runs.front().json);
    }

    bool steadyClock = false;
    CliTempDir m_dir;
    CliTempDir m_history;
    SystemFiles m_files;
    ManualTick m_tick;
    std::ostringstream m_out, m_err;
    // Declared last because it is built from the streams, files and clock above, and members are
    // initialised in the order of their declaration.
    CliContext m_context{m_out, m_err, m_files, m_tick};
};

double median(const json& runs, const char* figure)
{
    std::vector<double> values;
    for (const json& run : runs) values.push_back(run.at(figure).get<double>());
    // Scores are kept as whole numbers, so the median is rounded the same way before an exact
    // comparison; a median of 1234.5 becomes 1235.
    return static_cast<double>(std::lround(medianOf(values)));
}

TEST_F(RepeatedRuns, FiveRunsReportTheirMediansInTheThirteenLinesAndIntervalsAfter)
{
    // Two tests with one figure and one copy test with two, so the intervals of both sorts are
    // covered.
    ASSERT_EQ(run({"--tests", "write,read,2k", "--runs", "5"}), kExitOk) << m_err.str();
    const json kept = keptJson();
    ASSERT_TRUE(kept.is_object());
    EXPECT_EQ(kept.at("runsPerTest"), 5);
    // A fixed number of runs sets no target for stability, and the JSON says so with a null.
    EXPECT_TRUE(kept.at("untilStablePercent").is_null());
    const json& scores = kept.at("scores");
    const json& pairs = kept.at("pairs");

    // Each test kept every run; its score is their median.
    std::vector<ReportInterval> expected;
    for (const json& test : kept.at("tests")) {
        const std::string name = test.at("name");
        const json& runs = test.at("runs");
        ASSERT_EQ(runs.size(), 5u) << name;
        const std::string token = test.at("test");
        const bool copy = token == "2k";
        // A copy test's result is kept among the pairs, the others' among the scores, so the token
        // has to be looked up in the right one.
        EXPECT_EQ(copy ? pairs.at(token).at("kbPerSec").get<double>()
                       : scores.at(token).get<double>(),
                  median(runs, "kbPerSec"))
            << name;
        std::vector<const char*> figures{"kbPerSec"};
        if (copy) {
            EXPECT_EQ(pairs.at(token).at("opsPerMin").get<double>(), median(runs, "opsPerMin"));
            // Operations go in front because the report prints them before the KB/s, and expected
            // must be filled in the order of its lines.
            figures.insert(figures.begin(), "opsPerMin");
        }
        for (const char* figure : figures) {
            const json& interval = test.at("intervals").at(figure);
            EXPECT_EQ(interval.at("runs"), 5);
            std::vector<double> values;
            for (const json& r : runs) values.push_back(r.at(figure).get<double>());
            // The interval is worked out again from the kept runs, so the stored bounds are
            // checked against their own data. A tolerance of 0.001 leaves room for rounding in the
            // JSON.
            const auto computed = confidenceInterval95(values);
            ASSERT_TRUE(computed);
            EXPECT_NEAR(interval.at("ci95Low").get<double>(), computed->low, 1e-3);
            EXPECT_NEAR(interval.at("ci95High").get<double>(), computed->high, 1e-3);
            // Both sides are pointers taken from the same vector, so comparing them is enough to
            // tell a copy test's first figure, the operations, from its second.
            expected.push_back({name, copy && figures.front() == figure ? "ops/min" : "KB/s",
                                median(runs, figure), *computed, false});
        }
    }
    // With identical runs every interval would have no width and the comparisons would prove
    // little, so this confirms that the varying clock did its work.
    EXPECT_GT(expected.front().interval.high, expected.front().interval.low)
        << "the clock gave the runs figures of their own";

    // The 13 lines are the classic report of the medians, as one run lays it out.
    ReportFigures figures;
    figures.disk = scores.at("disk");
    figures.read = scores.at("read");
    figures.write = scores.at("write");
    figures.randomRead = scores.at("rread");
    figures.randomWrite = scores.at("rwrite");
    // The lists are emptied before being filled in the report's order. Only 2k was measured here,
    // yet the kept JSON must have a pair for all four copy tests, or at() would throw.
    figures.copyKbPerSec.clear();
    figures.copyOpsPerMin.clear();
    for (const char* copy : {"2k", "32k", "256k", "variable"}) {
        figures.copyKbPerSec.push_back(pairs.at(copy).at("kbPerSec"));
        figures.copyOpsPerMin.push_back(pairs.at(copy).at("opsPerMin"));
    }
    const std::string thirteen = withNewlines(buildReport(figures, m_dir.path(), "1MB", "1MB"));
    const std::string report = m_out.str();
    // The repeated run's report must begin with exactly the bytes of the single-run layout;
    // whatever follows them is examined next.
    ASSERT_EQ(report.substr(0, thirteen.size()), thirteen) << report;
    // After them, each repeated figure's interval, a copy test's operations first.
    const std::vector<std::string> after = test::linesOf(report.substr(thirteen.size()));
    // One heading and four intervals: Write, Read, 2K operations and 2K KB/s make five lines.
    ASSERT_EQ(after.size(), 1 + expected.size()) << report;
    EXPECT_EQ(after[0], "95% intervals of the runs (Student's t of their mean):");
    for (size_t i = 0; i < expected.size(); ++i) {
        const ReportInterval& e = expected[i];
        EXPECT_EQ(after[i + 1], e.test + ' ' + intervalText(e.figure, e.unit, e.interval));
    }
    // Index 0 is the heading and 1 and 2 are Write and Read, so index 3 is the copy test's
    // operations.
    EXPECT_EQ(after[3].rfind("2K ", 0), 0u);
    EXPECT_NE(after[3].find(" ops/min, 95% between "), std::string::npos) << after[3];
    EXPECT_NE(m_err.str().find("Write " + std::to_string(scores.at("write").get<int>()) +
                               " KB/s (median of 5 runs)\n"),
              std::string::npos)
        << m_err.str();
    // The history keeps the report with its intervals, as shown.
    ResultStore store(m_context.historyPath, HistoryAccess::Read);
    EXPECT_EQ(store.runs().front().report, report);
    // The summary used for listing and comparing has to carry the interval too, not just the
    // printed report.
    EXPECT_TRUE(store.runs().front().summary.figures.front().interval);
    EXPECT_TRUE(treeSnapshot(m_dir.path()).empty());
}

// A single run's report is the 13 lines alone, its JSON one run per test
// and no intervals.
TEST_F(RepeatedRuns, ASingleRunHasNoIntervals)
{
    ASSERT_EQ(run({"--tests", "write"}), kExitOk) << m_err.str();
    // Only one test was run, but the report keeps its full 13 lines.
    EXPECT_EQ(test::linesOf(m_out.str()).size(), 13u) << m_out.str();
    const json kept = keptJson();
    EXPECT_EQ(kept.at("runsPerTest"), 1);
    EXPECT_EQ(kept.at("tests")[0].at("runs").size(), 1u);
    // For a single run these members are left out altogether, not written as null.
    EXPECT_FALSE(kept.at("tests")[0].contains("intervals"));
    EXPECT_FALSE(kept.at("tests")[0].contains("settled"));
}

// Until stable: runs that agree stop after three; runs that differ go on to
// nine, and the test is named as not settled on stderr, in the report and
// the JSON.
TEST_F(RepeatedRuns, UntilStableStopsOnceSettledOrNamesTheTest)
{
    // Equal steps make the runs agree, so the measuring can stop at the smallest number of runs,
    // three.
    steadyClock = true;
    ASSERT_EQ(run({"--tests", "write", "--until-stable"}), kExitOk) << m_err.str();
    json kept = keptJson();
    // No percentage was given, so this is the default.
    EXPECT_EQ(kept.at("untilStablePercent"), 3);
    EXPECT_EQ(kept.at("tests")[0].at("runs").size(), 3u);
    EXPECT_TRUE(kept.at("tests")[0].at("settled").get<bool>());
    EXPECT_EQ(m_err.str().find("Not settled"), std::string::npos) << m_err.str();

    steadyClock = false;
    // Steps of 40, 50 and 60 ms keep the runs too far apart for a 1% target, so the test goes on
    // to the limit of nine.
    ASSERT_EQ(run({"--tests", "write", "--until-stable", "1", "--json"}), kExitOk) << m_err.str();
    const auto printed = parseJson(m_out.str());
    ASSERT_TRUE(printed) << m_out.str();
    const json& write = printed->at("tests")[0];
    EXPECT_EQ(printed->at("untilStablePercent"), 1);
    // Failing to settle is no failure of the command: it still returns success, keeps all nine
    // runs and marks the test.
    EXPECT_EQ(write.at("runs").size(), 9u);
    EXPECT_FALSE(write.at("settled").get<bool>());
    EXPECT_EQ(write.at("intervals").at("kbPerSec").at("runs"), 9);
    EXPECT_NE(m_err.str().find("velmora-cli: Not settled within \u00B11% in 9 runs: Write\n"),
              std::string::npos)
        << m_err.str();
    // Run again without --json, as the printed report is what carries the remark this time. The
    // value is joined with an equals sign here, where the run above gave it as a separate
    // argument.
    ASSERT_EQ(run({"--tests", "write", "--until-stable=1"}), kExitOk) << m_err.str();
    EXPECT_NE(m_out.str().find(" over 9 runs, not settled\n"), std::string::npos) << m_out.str();
}

TEST_F(RepeatedRuns, UsageErrors)
{
    // 10 and 0 lie just outside 1 to 9, and "5%" shows that a number followed by other characters
    // is refused. The remaining cases pair options that contradict each other or do not suit the
    // chosen profile.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--runs", "10"}, "--runs must be a whole number from 1 to 9"},
        {{"--runs", "0"}, "--runs must be a whole number from 1 to 9"},
        {{"--until-stable", "0"}, "--until-stable must be a whole percentage from 1 to 50"},
        {{"--until-stable", "5%"}, "--until-stable must be a whole percentage from 1 to 50"},
        {{"--runs", "3", "--until-stable"},
         "--runs and --until-stable both say how often each test is measured: choose one"},
        {{"--steady-state"}, "--steady-state needs --profile depth"},
        {{"--profile", "depth", "--steady-state", "--runs", "3"},
         "--steady-state and --runs both say how often each test is measured: choose one"},
        {{"--profile", "depth", "--until-stable", "--steady-state"},
         "--until-stable and --steady-state both say when a test has been measured enough: "
         "choose one"},
        {{"--profile", "sustained", "--runs", "3"},
         "--runs does not apply to --profile sustained: the sustained write is one long run, its "
         "samples its figures, and is not repeated\n"},
        {{"--profile", "verify", "--runs", "2"},
         "--runs does not apply to --profile verify: the capacity check is one long run over the "
         "free space and is not repeated\n"},
        {{"--profile", "sustained", "--until-stable"},
         "--until-stable does not apply to --profile sustained: the sustained write is one long "
         "run"},
    };
    for (const auto& c : cases) {
        m_err.str("");
        // The arguments are put together here and not through run(), which would add --size to
        // every case.
        std::vector<std::string> args{"--drive", m_dir.path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(runCli(args, m_context), kExitUsage) << c.error;
        // Some of the expected texts are only the beginning of the message, so the search does not
        // ask for the whole line.
        EXPECT_NE(m_err.str().find(std::string("velmora-cli: ") + c.error), std::string::npos)
            << m_err.str();
    }
    // A refused command line must stop before any test file is created on the drive.
    EXPECT_TRUE(treeSnapshot(m_dir.path()).empty());
}

}  // namespace
}  // namespace velmora
