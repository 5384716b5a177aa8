// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/run_summary.h"

#include <gtest/gtest.h>

#include "run_fixtures.h"

namespace velmora {
namespace {

using test::Json;

// Checks what summarizeRun draws from a run's JSON: its figures, its host and storage, and the key
// that decides which runs may be compared. Each FigureRow pairs a run with one figure expected in
// it, and the parameterised test looks that figure up by test and figure name. The remaining tests
// change copies of a fixture to see what alters the key and which JSON is refused. A refusal is an
// empty result with a reason, and a caller that wants no reason passes null.
struct FigureRow {
    const char* name;
    Json run;
    const char* test;
    const char* figure;
    double value;
    bool higherIsBetter;
    const char* verdict;
};

// Carries nothing but the parameter's type; each row below becomes a test of its own.
class RunSummaryFigures : public testing::TestWithParam<FigureRow> {};

TEST_P(RunSummaryFigures, EachKindGivesItsHeadlineFigures)
{
    const FigureRow& row = GetParam();
    std::string error;
    const std::optional<RunSummary> summary = summarizeRun(row.run, &error);
    // Stops here with the reason, since the next line dereferences the summary.
    ASSERT_TRUE(summary) << error;
    const RunFigure* figure = findFigure(*summary, row.test, row.figure);
    // A figure that is not found comes back as null, so the test has to stop before reading it.
    ASSERT_NE(figure, nullptr);
    EXPECT_DOUBLE_EQ(figure->value, row.value);
    EXPECT_EQ(figure->higherIsBetter, row.higherIsBetter);
    EXPECT_EQ(figure->verdict, row.verdict);
}

// The name in each row becomes part of a test's name, so it must be unique and made of letters,
// digits or underscores. The 2k run appears twice because it yields two figures, and latency is
// the one row where lower is better. The verdict differs between read and 2k in the same run, so
// it has to come from the test's own cache entry.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RunSummaryFigures,
    testing::Values(FigureRow{"ClassicDriveTestKbPerSec", test::classicRunFixture(123456), "read",
                              "kbPerSec", 123456, true, "bypassed"},
                    FigureRow{"ClassicCopyTestBothUnits", test::classicRunFixture(), "2k",
                              "opsPerMin", 600, true, "unverified"},
                    FigureRow{"ClassicCopyTestKbPerSec", test::classicRunFixture(), "2k",
                              "kbPerSec", 20, true, "unverified"},
                    FigureRow{"DepthMbPerSec", test::depthRunFixture(512.5), "rnd4k-q32t1-read",
                              "mbPerSec", 512.5, true, "bypassed"},
                    FigureRow{"DepthLatencyLowerIsBetter", test::depthRunFixture(500, 777),
                              "rnd4k-q32t1-read", "p99LatencyUs", 777, false, "bypassed"},
                    FigureRow{"SustainedAfterCache", test::sustainedRunFixture(), "sustained",
                              "afterCacheMbPerSec", 300, true, "bypassed"},
                    FigureRow{"SustainedCacheSize", test::sustainedRunFixture(), "sustained",
                              "cacheBytes", 1073741824, true, "bypassed"}),
    [](const testing::TestParamInfo<FigureRow>& info) { return std::string(info.param.name); });

TEST(RunSummary, ReadsHostStorageAndWhen)
{
    const std::optional<RunSummary> summary = summarizeRun(test::classicRunFixture(), nullptr);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->kind, "classic");
    EXPECT_EQ(summary->startedAt, "2026-12-17T10:00:00Z");
    EXPECT_EQ(summary->hostName, "ann-laptop");
    EXPECT_EQ(summary->drive, "/media/ann");
    // The model, transport, link, firmware and scheduler are the disk's; the partition ahead of it
    // in the chain has empty strings or no such keys.
    EXPECT_EQ(summary->storage.model, "WDC WD40NDZW");
    EXPECT_EQ(summary->storage.transport, "usb");
    EXPECT_EQ(summary->storage.link, "USB 3.2 Gen 1");
    EXPECT_EQ(summary->storage.firmware, "01.01A01");
    EXPECT_EQ(summary->storage.scheduler, "mq-deadline");
    // The file system's type followed by the kind of each link in the chain, from the partition to
    // the disk.
    EXPECT_EQ(summary->storage.shape, "ext4 partition disk");
}

TEST(RunSummary, TheKeyNamesWhatWasMeasuredNotWhereOrWhen)
{
    // Dereferences the summary unchecked, so it is only for runs that summarizeRun accepts.
    auto keyOf = [](const Json& run) { return summarizeRun(run, nullptr)->comparisonKey; };
    const Json base = test::classicRunFixture();
    // Host, time, measured speed and display units all change at once, and the key must still be
    // equal; if one of them entered it, a run could not be compared with a later one or one from
    // another machine.
    Json otherHost = base;
    otherHost["host"]["name"] = "bob-desktop";
    otherHost["startedAt"] = "2027-01-01T00:00:00Z";
    otherHost["scores"]["read"] = 1;
    otherHost["units"] = "kbps";
    EXPECT_EQ(keyOf(base), keyOf(otherHost));

    // Here each copy departs from the base in one respect, so a part missing from the key shows up
    // as the equal pair.
    Json otherSize = base;
    otherSize["sizeMb"] = 1000;
    Json otherModel = base;
    otherModel["storage"] = test::storageFixture("Samsung SSD 870");
    Json otherFs = base;
    otherFs["storage"] = test::storageFixture("WDC WD40NDZW", "btrfs");
    Json otherKind = test::depthRunFixture();
    for (const Json& other : {otherSize, otherModel, otherFs, otherKind})
        EXPECT_NE(keyOf(base), keyOf(other));
}

TEST(RunSummary, RefusesWhatIsNotARunThatTested)
{
    struct Case {
        const char* what;
        Json json;
    };
    Json untested = test::classicRunFixture();
    untested["tested"] = false;
    Json unknownKind = test::depthRunFixture();
    unknownKind["profile"] = "network";
    // Still says "tested": true, so it is the missing list that has to be noticed.
    Json noTests = test::classicRunFixture();
    noTests.erase("tests");
    const Case cases[] = {
        {"a drive list", Json::parse(R"({"format": 3, "drives": []})")},
        {"an array", Json::array()},
        {"an untested run", untested},
        {"an unknown kind", unknownKind},
        {"a run without tests", noTests},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a reason left by an earlier one cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(summarizeRun(c.json, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
}  // namespace velmora
