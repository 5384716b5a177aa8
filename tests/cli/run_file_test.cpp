// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A run's JSON file as --compare reads it: a run of every kind is read whole;
// what is too large, too deep, not JSON or holds a figure no run makes is
// refused with the reason, whatever the bytes.

#include "history/run_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "history/run_limits.h"
#include "output/json/latency_json.h"
#include "tests/history/run_fixtures.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

using test::Json;

// `levels` arrays nested inside each other.
std::string nested(size_t levels)
{
    // nested(3) gives "[[[]]]". The brackets balance at any count above zero, so the text is
    // well-formed JSON and depth is the only thing a reader can refuse it for.
    return std::string(levels, '[') + std::string(levels, ']');
}

// The classic fixture with a storage level `levels` deep under it.
std::string deepStorage(size_t levels)
{
    // Works on the dumped text and needs the fixture to hold an empty "under" list, written
    // without spaces. Without one, find gives npos and replace throws std::out_of_range.
    std::string text = test::classicRunFixture().dump();
    std::string under;
    // Each level opens an object and an array inside it, so a level adds two to the JSON depth:
    // 30,000 storage levels are 60,000 nested values. The second loop closes them in the reverse
    // order.
    for (size_t i = 0; i < levels; ++i) under += R"({"fsType":"ext4","under":[)";
    for (size_t i = 0; i < levels; ++i) under += "]}";
    const std::string empty = R"("under":[])";
    return text.replace(text.find(empty), empty.size(), R"("under":[)" + under + "]");
}

Json withDepthFigure(const char* figure, double value)
{
    // Changes one figure of the first test and leaves the rest of the run as the fixture has it,
    // so a refusal can only come from that figure.
    Json run = test::depthRunFixture();
    run["tests"][0][figure] = value;
    return run;
}

TEST(RunFile, RunsOfEveryKindAreReadWithTheirHistograms)
{
    // Three latencies, 80 µs, 90 µs and 4 ms, so that the count read back further down must be 3.
    LatencyHistogram histogram;
    for (uint64_t ns : {80'000u, 90'000u, 4'000'000u}) histogram.add(ns);
    Json depth = test::depthRunFixture();
    depth["tests"][0]["latencyHistogram"] = latencyHistogramJson(histogram);
    for (const Json& run : {test::classicRunFixture(), depth, test::sustainedRunFixture()}) {
        std::string error;
        const std::optional<RunFile> file = runFileOf(run.dump(), error);
        ASSERT_TRUE(file) << error;
        EXPECT_FALSE(file->summary.figures.empty());
    }
    // The depth run is read once more because the loop keeps no result. The histogram was put into
    // tests[0] and comes back under that test's key; at() throws if it was dropped.
    std::string error;
    const std::optional<RunFile> file = runFileOf(depth.dump(), error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->latency.at("rnd4k-q32t1-read").count(), 3u);
    // As deep as a run's JSON may be, and as large.
    Json deepest = test::classicRunFixture();
    // The run's own object is the first level, so one array fewer than the limit lands exactly on
    // it: with 64 levels, 1 object and 63 arrays.
    deepest["extra"] = Json::parse(nested(kMaxRunJsonDepth - 1));
    EXPECT_TRUE(runFileOf(deepest.dump(), error)) << error;
    std::string largest = test::classicRunFixture().dump();
    // Spaces after the closing brace are legal JSON, so the padding brings the text to the exact
    // byte limit without changing the run.
    largest.resize(kMaxRunFileBytes, ' ');
    EXPECT_TRUE(runFileOf(largest, error)) << error;
}

TEST(RunFile, WhatNoRunCanBeIsRefusedWithTheReason)
{
    Json deeper = test::classicRunFixture();
    // One array more than the deepest run accepted above: the object and 64 arrays make 65 levels.
    deeper["extra"] = Json::parse(nested(kMaxRunJsonDepth));
    std::string larger = test::classicRunFixture().dump();
    // A single space past the limit, so this case and the largest accepted file differ by one byte
    // and pin the boundary from both sides.
    larger.resize(kMaxRunFileBytes + 1, ' ');
    Json negative = test::classicRunFixture();
    negative["scores"]["read"] = -1;
    Json negativeOps = test::classicRunFixture();
    negativeOps["pairs"]["2k"]["opsPerMin"] = -600;
    Json slowCache = test::sustainedRunFixture();
    slowCache["cacheBytes"] = 1e300;
    // A double ends at about 1.8e308, so no Json value could be dumped as 1e400; the figure has to
    // go in as text.
    std::string overflowing = withDepthFigure("iops", 1).dump();
    overflowing.replace(overflowing.find("\"iops\":1"), 8, "\"iops\":1e400");
    const struct {
        const char* what;
        // A std::string and not a C string, because the NUL case needs its length kept: as a char
        // pointer its 64 bytes would read as empty.
        std::string bytes;
        const char* says;
    } cases[] = {
        {"nothing", "", "not JSON"},
        {"text", "velmora", "not JSON"},
        {"a cut run", test::classicRunFixture().dump().substr(0, 100), "not JSON"},
        {"NUL bytes", std::string(64, '\0'), "not JSON"},
        {"invalid UTF-8",
         R"({"format":3,"drive":")"
         "\xff"
         R"("})",
         "not JSON"},
        {"a figure past a double", overflowing, "not JSON"},
        {"arrays 30,000 deep", nested(30000), "nested deeper than 64 levels"},
        {"storage levels 30,000 deep", deepStorage(30000), "nested deeper than 64 levels"},
        {"one level too deep", deeper.dump(), "nested deeper than 64 levels"},
        {"a byte too large", larger, "larger than 64 MB"},
        {"a negative speed", negative.dump(), "read kbPerSec -1 is no figure a run makes"},
        {"negative operations", negativeOps.dump(), "2k opsPerMin -600 is no figure"},
        {"1e308 MB/s", withDepthFigure("mbPerSec", 1e308).dump(), "mbPerSec 1e+308 is no figure"},
        {"a day's latency and more", withDepthFigure("p99LatencyUs", 1e11).dump(),
         "p99LatencyUs 1e+11 is no figure a run makes: 0 to 86400000000 µs"},
        {"more IOPS than a terabyte a second", withDepthFigure("iops", 1e10).dump(),
         "iops 1e+10 is no figure"},
        {"a cache larger than a day's writing", slowCache.dump(), "cacheBytes 1e+300 is no"},
        {"a drive list", R"({"format":3,"drives":[]})", "not a run of velmora-cli --json"},
    };
    // EXPECT and not ASSERT, so one failing case does not hide those after it. The reason is
    // searched for as a part of the message, which leaves the words around it free.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(runFileOf(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

// A histogram no run can make is left out, as one that does not hold together is.
TEST(RunFile, AHistogramPastWhatARunMakesIsNotPooled)
{
    LatencyHistogram histogram;
    // Twice the longest latency allowed, in a histogram that is otherwise consistent. Unlike a
    // figure out of range, which refuses the whole file, this costs the run only its histogram.
    histogram.add(2 * kMaxLatencyNs);
    Json depth = test::depthRunFixture();
    depth["tests"][0]["latencyHistogram"] = latencyHistogramJson(histogram);
    std::string error;
    const std::optional<RunFile> file = runFileOf(depth.dump(), error);
    ASSERT_TRUE(file) << error;
    EXPECT_TRUE(file->latency.empty());
}

TEST(RunFile, APathThatIsNoFileOrTooLargeIsRefusedBeforeItIsRead)
{
    test::ScratchDir dir;
    ASSERT_TRUE(dir.made());
    const std::string run = dir.path() + "/run.json";
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before anything reads it.
    std::ofstream(run) << test::classicRunFixture().dump();
    const std::string sparse = dir.path() + "/sparse.json";
    std::ofstream(sparse) << "{";
    // truncate lengthens the one-byte file to 200 MiB (209,715,200 bytes) without writing them.
    // The "{" alone would be refused as not JSON, so the size message shows that the size is
    // judged first.
    ASSERT_EQ(truncate(sparse.c_str(), 200 << 20), 0);
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {dir.path(), "a directory, not a run's JSON file"},
        {dir.path() + "/missing.json", "cannot read it: No such file or directory"},
        {run + "/inside", "cannot read it: Not a directory"},
        {sparse, "larger than 64 MB"},
    };
    // The third path goes through run.json as if it were a directory, which the system answers
    // with ENOTDIR and not with a missing file.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readRunFile(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
    }
    // The file whose path was misused above is read whole, so the refusals come from the paths and
    // not from the run itself.
    std::string error;
    EXPECT_TRUE(readRunFile(run, error)) << error;
}

}  // namespace
}  // namespace velmora
