// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/fleet_comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "history/fleet_text.h"
#include "run_fixtures.h"

namespace velmora {
namespace {

FleetRun depthHost(const std::string& name, double mbPerSec, double p99Us)
{
    return {name, *summarizeRun(test::depthRunFixture(mbPerSec, p99Us), nullptr), {}};
}

const FleetFigure& figureOf(const FleetGroup& group, const std::string& figure)
{
    for (const FleetFigure& f : group.figures)
        if (f.figure == figure) return f;
    throw std::runtime_error("no figure " + figure);
}

std::vector<uint64_t> repeated(size_t count, uint64_t valueNs)
{
    return std::vector<uint64_t>(count, valueNs);
}

// Three hosts' transfers with known latencies: two quick hosts and one whose
// 2 % of slow transfers make its own p99 large.
std::vector<std::vector<uint64_t>> knownLatencies()
{
    std::vector<uint64_t> third = repeated(980, 300'000);
    const std::vector<uint64_t> slow = repeated(20, 5'000'000);
    third.insert(third.end(), slow.begin(), slow.end());
    return {repeated(1000, 100'000), repeated(1000, 200'000), third};
}

LatencyHistogram histogramOf(const std::vector<uint64_t>& valuesNs)
{
    LatencyHistogram h;
    for (const uint64_t v : valuesNs) h.add(v);
    return h;
}

// The fleet's p99 is that of every transfer pooled, not the mean of the hosts' p99s.
TEST(FleetComparison, PooledPercentilesAreThoseOfEveryTransfer)
{
    const auto hosts = knownLatencies();
    std::vector<FleetRun> runs;
    std::vector<uint64_t> pooled;
    double meanOfP99Us = 0;
    for (size_t i = 0; i < hosts.size(); ++i) {
        FleetRun run = depthHost("host" + std::to_string(i), 500, 900);
        run.latency.emplace("rnd4k-q32t1-read", histogramOf(hosts[i]));
        meanOfP99Us += run.latency.at("rnd4k-q32t1-read").percentileNs(0.99) / 1000 / hosts.size();
        runs.push_back(run);
        pooled.insert(pooled.end(), hosts[i].begin(), hosts[i].end());
    }
    const FleetComparison fleet = compareFleet(runs, 10);
    ASSERT_EQ(fleet.groups.size(), 1u);
    ASSERT_EQ(fleet.groups[0].pooled.size(), 1u);
    const PooledLatency& p = fleet.groups[0].pooled[0];
    EXPECT_EQ(p.caption, "RND4K Q32T1 Read");
    EXPECT_EQ(p.runs, 3u);
    EXPECT_EQ(p.transfers, 3000u);

    // The same percentile of one histogram of all 3000 transfers, and of the
    // sorted transfers themselves within the histogram's step (1/64 of an octave).
    const LatencyHistogram all = histogramOf(pooled);
    EXPECT_DOUBLE_EQ(p.p99Us, all.percentileNs(0.99) / 1000);
    EXPECT_DOUBLE_EQ(p.p50Us, all.percentileNs(0.50) / 1000);
    EXPECT_DOUBLE_EQ(p.p999Us, all.percentileNs(0.999) / 1000);
    std::sort(pooled.begin(), pooled.end());
    const double exactP99Us = pooled[static_cast<size_t>(0.99 * pooled.size()) - 1] / 1000.0;
    EXPECT_NEAR(p.p99Us, exactP99Us, exactP99Us / 64);
    EXPECT_NEAR(p.p99Us, 300, 300.0 / 64);
    // Host 2's own p99 is its slow transfers', 5000 µs: the mean of the p99s is far off.
    EXPECT_GT(meanOfP99Us, 1700);
    EXPECT_GT(std::fabs(meanOfP99Us - p.p99Us), 1000);
}

// A host is flagged when worse than the fleet's median by more than the
// threshold: lower for speeds, higher for latencies; a better host never.
TEST(FleetComparison, HostsWorseThanTheMedianAreFlagged)
{
    struct Case {
        const char* what;
        double mbPerSec;
        double p99Us;
        double threshold;
        bool speedFlagged;
        bool latencyFlagged;
    };
    const Case cases[] = {
        {"a fifth slower", 400, 900, 10, true, false},
        {"within the threshold", 460, 900, 10, false, false},
        {"faster than the rest", 900, 900, 10, false, false},
        {"latency half again", 500, 1350, 10, false, true},
        {"latency shorter", 500, 300, 10, false, false},
        {"a wider threshold", 400, 900, 25, false, false},
    };
    for (const Case& k : cases) {
        const FleetComparison fleet =
            compareFleet({depthHost("alpha", 500, 900), depthHost("beta", k.mbPerSec, k.p99Us),
                          depthHost("gamma", 500, 900)},
                         k.threshold);
        ASSERT_EQ(fleet.groups.size(), 1u) << k.what;
        const FleetGroup& g = fleet.groups[0];
        EXPECT_DOUBLE_EQ(figureOf(g, "mbPerSec").median, 500) << k.what;
        EXPECT_EQ(figureOf(g, "mbPerSec").flagged,
                  (std::vector<bool>{false, k.speedFlagged, false}))
            << k.what;
        EXPECT_EQ(figureOf(g, "p99LatencyUs").flagged,
                  (std::vector<bool>{false, k.latencyFlagged, false}))
            << k.what;
        const bool slow = k.speedFlagged || k.latencyFlagged;
        EXPECT_EQ(fleet.slowHosts(),
                  slow ? std::vector<std::string>{"beta"} : std::vector<std::string>{})
            << k.what;
    }
}

// Runs that measured other things are other groups, each with its own median;
// a run missing a figure is no value, not a zero.
TEST(FleetComparison, RunsAreGroupedByWhatTheyMeasured)
{
    FleetRun otherModel = {"delta",
                           *summarizeRun(
                               [] {
                                   test::Json run = test::depthRunFixture(100, 900);
                                   run["storage"] = test::storageFixture("Another Model 1TB");
                                   return run;
                               }(),
                               nullptr),
                           {}};
    FleetRun noLatency = depthHost("epsilon", 480, 900);
    std::erase_if(noLatency.summary.figures,
                  [](const RunFigure& f) { return f.figure == "p99LatencyUs"; });
    const FleetComparison fleet = compareFleet(
        {depthHost("alpha", 500, 900), otherModel, depthHost("gamma", 520, 1000), noLatency}, 10);
    ASSERT_EQ(fleet.groups.size(), 2u);
    EXPECT_EQ(fleet.groups[0].runs, (std::vector<size_t>{0, 2, 3}));
    EXPECT_EQ(fleet.groups[1].runs, (std::vector<size_t>{1}));
    const FleetFigure& speed = figureOf(fleet.groups[0], "mbPerSec");
    EXPECT_DOUBLE_EQ(speed.median, 500);
    EXPECT_DOUBLE_EQ(speed.spreadPercent.value(), 40.0 / 500 * 100);
    const FleetFigure& p99 = figureOf(fleet.groups[0], "p99LatencyUs");
    EXPECT_FALSE(p99.values[2]);
    EXPECT_DOUBLE_EQ(p99.median, 950);
    // One run alone is its own median: a slow drive of another model is not slow among its kind.
    EXPECT_TRUE(fleet.slowHosts().empty());
    EXPECT_DOUBLE_EQ(figureOf(fleet.groups[1], "mbPerSec").median, 100);
}

TEST(FleetComparison, TextNamesTheSlowHostsAndCsvKeepsEveryValue)
{
    const FleetComparison fleet =
        compareFleet({depthHost("alpha", 500, 900), depthHost("=cmd|' /C calc'!A0", 300, 900),
                      depthHost("gamma, inc", 510, 900)},
                     10);
    const std::string text = fleetText(fleet);
    EXPECT_NE(text.find("\nSlow hosts: =cmd|' /C calc'!A0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("300.0 !"), std::string::npos) << text;
    EXPECT_NE(text.find("median"), std::string::npos) << text;

    const std::string csv = fleetCsv(fleet);
    // A row per host and figure after the header: 3 hosts, 4 figures.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 3 * 4) << csv;
    EXPECT_NE(csv.find(",\"gamma, inc\",510.0,500.0,2.0,0\n"), std::string::npos) << csv;
    // A host's name a spreadsheet would run as a formula stays text.
    EXPECT_NE(csv.find(",'=cmd|' /C calc'!A0,300.0,500.0,-40.0,1\n"), std::string::npos) << csv;
    EXPECT_EQ(csv.find(",=cmd"), std::string::npos) << csv;
}

// A host's name is the fleet's text from a file: a spreadsheet runs a cell
// that starts like a formula (or skips the TAB or CR before one), a terminal
// runs its escapes. Every cell stays text, one line long.
TEST(FleetComparison, CsvCellsAreNeitherFormulasNorControls)
{
    const struct {
        std::string host;
        std::string cell;
    } rows[] = {
        {"=1+2", "'=1+2"},
        {"+1+2", "'+1+2"},
        {"-1+2", "'-1+2"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1+2", "'\\011=1+2"},
        {"\r=1+2", "'\\015=1+2"},
        {"a\x1b]0;title\x07"
         "b",
         "a\\033]0;title\\007b"},
        {"row\nforged,1,2", "\"row\\012forged,1,2\""},
        {"a\xc2\x9b"
         "2J\xe2\x80\xae",
         "a\\302\\2332J\\342\\200\\256"},
        {"n\xc3\xb6"
         "de-\xe6\x97\xa5",
         "n\xc3\xb6"
         "de-\xe6\x97\xa5"},
    };
    for (const auto& row : rows) {
        const std::string csv = fleetCsv(
            compareFleet({depthHost(row.host, 500, 900), depthHost("other", 500, 900)}, 10));
        EXPECT_NE(csv.find(",MB/s," + row.cell + ",500.0,"), std::string::npos) << csv;
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 * 4) << csv;
        EXPECT_EQ(csv.find_first_of("\t\r\x1b\x07"), std::string::npos) << csv;
    }
}

}  // namespace
}  // namespace velmora
