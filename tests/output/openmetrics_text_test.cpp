// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A run's figures as OpenMetrics text: the table from a figure's unit to its
// family (also for a kind's figures that no run gives yet, the capacity
// check's sectors), the text of a small run as node_exporter reads it, the
// summary's transfers from the histogram, a run that did not test, and label
// values that need escaping. Prometheus itself reads them back in
// tests/watch.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "output/json/latency_json.h"
#include "output/openmetrics/metric_family.h"
#include "output/openmetrics/openmetrics_text.h"
#include "tests/history/run_fixtures.h"

namespace velmora {
namespace {

// Tests the export at two levels: figureMetric, which turns one figure into a family, a value in
// base units and one distinguishing label, and openMetricsText, which writes a whole run. The
// whole-run tests take a run as JSON, in places edited first, and compare literal text, so a
// changed fixture, help text or label order has to be carried over here. This helper builds the
// single figures for the table test.
RunFigure figureOf(const char* name, const char* unit, double value)
{
    RunFigure figure;
    // The table never looks at the test's name, so one placeholder serves every row.
    figure.test = "t";
    figure.figure = name;
    figure.unit = unit;
    figure.value = value;
    return figure;
}

TEST(MetricFamily, EachUnitGoesToItsFamilyInItsBaseUnit)
{
    // Each row holds a figure as a run states it and what figureMetric must make of it. KB/s are
    // multiplied by 1024 (100 gives 102400), MB/s by 10^6, ops/min divided by 60 (600 gives 10)
    // and µs divided by 10^6 (250 gives 250e-6). The label depends on the family: a latency
    // percentile becomes a quantile, p999 giving 0.999, a sector count becomes a class, and the
    // others keep their figure's name.
    const struct {
        const char* figure;
        const char* unit;
        double value;
        const char* family;  // nullptr: no metric
        double metric;
        const char* part;
        const char* partValue;
    } cases[] = {
        {"kbPerSec", "KB/s", 100, "velmora_throughput_bytes_per_second", 102400, "figure",
         "kbPerSec"},
        {"inCacheMbPerSec", "MB/s", 2.5, "velmora_throughput_bytes_per_second", 2.5e6, "figure",
         "inCacheMbPerSec"},
        {"iops", "IOPS", 5000, "velmora_iops", 5000, "figure", "iops"},
        {"opsPerMin", "ops/min", 600, "velmora_file_operations_per_second", 10, "figure",
         "opsPerMin"},
        {"p50LatencyUs", "µs", 250, "velmora_latency_seconds", 250e-6, "quantile", "0.5"},
        {"p99LatencyUs", "µs", 1500, "velmora_latency_seconds", 1500e-6, "quantile", "0.99"},
        {"p999LatencyUs", "µs", 9000, "velmora_latency_seconds", 9000e-6, "quantile", "0.999"},
        {"cacheBytes", "bytes", 1 << 30, "velmora_write_cache_bytes", 1 << 30, "figure",
         "cacheBytes"},
        // The capacity check's figures, a sector count per class.
        {"okSectors", "sectors", 1000, "velmora_verify_sectors", 1000, "class", "ok"},
        {"corruptedSectors", "sectors", 3, "velmora_verify_sectors", 3, "class", "corrupted"},
        {"usableBytes", "bytes", 7.8e9, "velmora_verify_usable_bytes", 7.8e9, "figure",
         "usableBytes"},
        // No row: a latency that is no percentile, bytes that are no cache, a unit unknown.
        {"meanLatencyUs", "µs", 300, nullptr, 0, "", ""},
        {"pairsUs", "µs", 300, nullptr, 0, "", ""},
        {"bytesWritten", "bytes", 1, nullptr, 0, "", ""},
        {"celsius", "°C", 40, nullptr, 0, "", ""},
    };
    for (const auto& c : cases) {
        // All rows share the same checks, so the figure's name has to tell which row failed.
        SCOPED_TRACE(c.figure);
        const std::optional<FigureMetric> metric =
            figureMetric(figureOf(c.figure, c.unit, c.value));
        // Rows without a family must give no metric at all; their last three columns are fillers,
        // and the loop moves on before reading them.
        if (!c.family) {
            EXPECT_FALSE(metric);
            continue;
        }
        // ASSERT rather than EXPECT, because the checks below dereference the optional.
        ASSERT_TRUE(metric);
        EXPECT_EQ(metric->family->name, c.family);
        // Unit conversion may round in the last bits, so the comparison allows the few units in
        // the last place that EXPECT_DOUBLE_EQ grants.
        EXPECT_DOUBLE_EQ(metric->value, c.metric);
        EXPECT_EQ(metric->partLabel, c.part);
        EXPECT_EQ(metric->partValue, c.partValue);
    }
    // Every family carries its unit at the end of its name, as OpenMetrics asks.
    for (const MetricFamily& family : figureFamilies())
        EXPECT_TRUE(family.unit.empty() || family.name.ends_with("_" + family.unit)) << family.name;
}

// Comparing the entire text also fixes the order: the two run-wide families first, then the
// figures' families, each with its header once and its samples together. The 2k test has two
// figures, so it appears under two families. Families without a unit, such as the file operations,
// have no UNIT line.
TEST(OpenMetricsText, AClassicRunAsNodeExporterReadsIt)
{
    // The last argument is 0, so the timestamp in the text can only come from the run itself. The
    // speeds are KB/s times 1024: 20480 is 20 KB/s, and 102400000 is 100000 KB/s.
    EXPECT_EQ(openMetricsText(test::classicRunFixture(), true, 0),
              "# HELP velmora_run_success 1 when every selected test of the run ran without "
              "error, else 0.\n"
              "# TYPE velmora_run_success gauge\n"
              "velmora_run_success{drive=\"/media/ann\",kind=\"classic\"} 1\n"
              "# HELP velmora_run_timestamp_seconds When the run started (ended, if it never "
              "started), in seconds since 1970.\n"
              "# TYPE velmora_run_timestamp_seconds gauge\n"
              "# UNIT velmora_run_timestamp_seconds seconds\n"
              "velmora_run_timestamp_seconds{drive=\"/media/ann\",kind=\"classic\"} 1797501600\n"
              "# HELP velmora_throughput_bytes_per_second A test's speed in bytes a second "
              "(KB/s figures are 1024 bytes a second, MB/s 10^6).\n"
              "# TYPE velmora_throughput_bytes_per_second gauge\n"
              "# UNIT velmora_throughput_bytes_per_second bytes_per_second\n"
              "velmora_throughput_bytes_per_second{drive=\"/media/ann\",kind=\"classic\","
              "test=\"read\",model=\"WDC WD40NDZW\",cache_verdict=\"bypassed\","
              "figure=\"kbPerSec\"} 102400000\n"
              "velmora_throughput_bytes_per_second{drive=\"/media/ann\",kind=\"classic\","
              "test=\"2k\",model=\"WDC WD40NDZW\",cache_verdict=\"unverified\","
              "figure=\"kbPerSec\"} 20480\n"
              "# HELP velmora_file_operations_per_second A copy test's copy-and-delete "
              "operations a second.\n"
              "# TYPE velmora_file_operations_per_second gauge\n"
              "velmora_file_operations_per_second{drive=\"/media/ann\",kind=\"classic\","
              "test=\"2k\",model=\"WDC WD40NDZW\",cache_verdict=\"unverified\","
              "figure=\"opsPerMin\"} 10\n"
              "# EOF\n");
}

// A summary's quantiles of a test, then its _sum and _count from the test's
// histogram, where the run has one.
TEST(OpenMetricsText, LatencyIsASummaryWithTheTestsTransfers)
{
    // 500 is the speed in MB/s, found again below as 500000000 bytes a second, and 4816.896 the
    // 99th percentile in µs, found again as 0.004816896 seconds.
    Json run = test::depthRunFixture(500, 4816.896);
    LatencyHistogram histogram;
    // Three transfers adding up to 5700000 ns, hence _sum 0.0057 seconds and _count 3.
    for (const uint64_t ns : {300000u, 400000u, 5000000u}) histogram.add(ns);
    run["tests"][0]["latencyHistogram"] = latencyHistogramJson(histogram);
    // Copied after the histogram went in, so the copy has to lose it again. It keeps its latency
    // figures, and the expected text therefore has quantiles for it but neither _sum nor _count:
    // the quantiles come from the figures, not from the histogram.
    Json second = run["tests"][0];
    second["test"] = "rnd4k-q1t1-read";
    second.erase("latencyHistogram");
    run["tests"].push_back(second);

    const std::string labels =
        "drive=\"/media/ann\",kind=\"depth\",test=\"rnd4k-q32t1-read\","
        "model=\"WDC WD40NDZW\",cache_verdict=\"bypassed\"";
    const std::string other =
        "drive=\"/media/ann\",kind=\"depth\",test=\"rnd4k-q1t1-read\","
        "model=\"WDC WD40NDZW\",cache_verdict=\"bypassed\"";
    const std::string text = openMetricsText(run, true, 0);
    // Starts at the TYPE line, leaving the HELP wording out of this check. The first test's
    // quantiles, sum and count must all come before the second test's samples, as the lines of one
    // label set belong together.
    const std::string expected =
        "# TYPE velmora_latency_seconds summary\n"
        "# UNIT velmora_latency_seconds seconds\n"
        "velmora_latency_seconds{" +
        labels + ",quantile=\"0.5\"} 0.0004\n" + "velmora_latency_seconds{" + labels +
        ",quantile=\"0.99\"} 0.004816896\n" + "velmora_latency_seconds_sum{" + labels +
        "} 0.0057\n" + "velmora_latency_seconds_count{" + labels + "} 3\n" +
        "velmora_latency_seconds{" + other + ",quantile=\"0.5\"} 0.0004\n" +
        "velmora_latency_seconds{" + other + ",quantile=\"0.99\"} 0.004816896\n" + "# EOF\n";
    // Matching the end of the text, with its EOF marker, also shows that no family follows the
    // latencies.
    EXPECT_TRUE(text.ends_with(expected)) << text;
    // The other families are only searched for, since their place before the latencies is not the
    // point here.
    EXPECT_NE(text.find("velmora_throughput_bytes_per_second{" + labels +
                        ",figure=\"mbPerSec\"} 500000000\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("velmora_iops{" + labels + ",figure=\"iops\"} 1000\n"), std::string::npos)
        << text;
}

// Without measured tests the text still has the two run-wide families, so a failed run shows up as
// a 0 instead of as missing samples.
TEST(OpenMetricsText, ARunThatDidNotTestGivesItsOutcomeAlone)
{
    // This run has a null start and no "tests" entry at all; the writer has to cope with both.
    const Json run = Json::parse(R"({"format": 3, "profile": "sustained", "drive": "/gone",
        "startedAt": null, "tested": false, "cancelled": false, "failures": [], "leftovers": []})");
    // With no start to report, the time passed as the last argument becomes the timestamp.
    EXPECT_EQ(openMetricsText(run, false, 1800000000),
              "# HELP velmora_run_success 1 when every selected test of the run ran without "
              "error, else 0.\n"
              "# TYPE velmora_run_success gauge\n"
              "velmora_run_success{drive=\"/gone\",kind=\"sustained\"} 0\n"
              "# HELP velmora_run_timestamp_seconds When the run started (ended, if it never "
              "started), in seconds since 1970.\n"
              "# TYPE velmora_run_timestamp_seconds gauge\n"
              "# UNIT velmora_run_timestamp_seconds seconds\n"
              "velmora_run_timestamp_seconds{drive=\"/gone\",kind=\"sustained\"} 1800000000\n"
              "# EOF\n");
}

TEST(OpenMetricsText, LabelValuesAreEscaped)
{
    // Quote, backslash and newline are escaped, while the tab passes through unchanged.
    EXPECT_EQ(escapedLabelValue("/media/\"a\\b\"\nc\td"), "/media/\\\"a\\\\b\\\"\\nc\td");
    Json run = test::sustainedRunFixture();
    // The backslash stands directly before the newline on purpose of the check: they must come out
    // as two backslashes, then a backslash and an n. Replacing newlines first and backslashes
    // afterwards would double the newline's own backslash as well.
    run["drive"] = "/mnt/say \"hi\"\\\nthere";
    const std::string text = openMetricsText(run, true, 0);
    // The cache size of 2^30 bytes is expected with all its digits, not in exponent form.
    EXPECT_NE(text.find("velmora_write_cache_bytes{drive=\"/mnt/say \\\"hi\\\"\\\\\\nthere\","
                        "kind=\"sustained\",test=\"sustained\",model=\"WDC WD40NDZW\","
                        "cache_verdict=\"bypassed\",figure=\"cacheBytes\"} 1073741824\n"),
              std::string::npos)
        << text;
    // One line per sample: the newline in the drive is no line of its own.
    EXPECT_EQ(text.find("\nthere"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora
