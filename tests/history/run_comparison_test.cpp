// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/run_comparison.h"

#include <gtest/gtest.h>

#include "run_fixtures.h"

namespace velmora {
namespace {

// Checks how runs set side by side are judged against a chosen baseline. Small runs made from the
// fixtures are summarised, given a label and handed to compareRuns with the baseline's index, a
// threshold in percent and, in some tests, repeats that show the usual spread. The result holds
// one row per figure, and the vectors in a row follow the order of the runs passed in, so index 0
// is the first run, whether or not it is the baseline. The tests find rows by the figure's name,
// through rowOf.
ComparedRun depthRun(const std::string& label, double mbPerSec, double p99Us)
{
    return {label, *summarizeRun(test::depthRunFixture(mbPerSec, p99Us), nullptr)};
}

// Returns the first row with this figure's name, as a reference into `c`, so the comparison has to
// outlive it. A missing row throws with the name in the message, which fails the test at once.
const ComparedFigure& rowOf(const Comparison& c, const std::string& figure)
{
    for (const ComparedFigure& row : c.figures)
        if (row.figure == figure) return row;
    throw std::runtime_error("no row " + figure);
}

TEST(RunComparison, ARunAgainstItselfShowsNoChange)
{
    const Comparison c = compareRuns({depthRun("#1", 500, 900), depthRun("#1", 500, 900)}, 0, 10);
    EXPECT_FALSE(c.anyRegressed());
    EXPECT_FALSE(c.keysDiffer());
    for (const ComparedFigure& row : c.figures) {
        // The baseline has no change against itself, so its entry is empty, while the equal run
        // beside it holds a real 0.
        EXPECT_FALSE(row.changePercent[0]) << row.figure;
        EXPECT_DOUBLE_EQ(row.changePercent[1].value(), 0) << row.figure;
    }
}

// Worse is lower for speeds and higher for latencies; a threshold is strict.
TEST(RunComparison, RegressionFollowsEachFiguresDirectionAndTheThreshold)
{
    struct Case {
        const char* what;
        double mbPerSec;
        double p99Us;
        double threshold;
        bool speedRegressed;
        bool latencyRegressed;
    };
    // Each case is set against 500 MB/s and 900 us. 400 is a change of -20 percent, past a
    // threshold of 10 but within 25; 460 is -8 percent and passes; 1350 us is +50 percent and
    // regresses, because longer is worse. 700 MB/s and 300 us are large changes for the better and
    // must not count.
    const Case cases[] = {
        {"baseline 20% faster", 400, 900, 10, true, false},
        {"within the threshold", 460, 900, 10, false, false},
        {"faster than the baseline", 700, 900, 10, false, false},
        {"latency 50% longer", 500, 1350, 10, false, true},
        {"latency shorter", 500, 300, 10, false, false},
        {"a wider threshold", 400, 900, 25, false, false},
    };
    for (const Case& k : cases) {
        const Comparison c =
            compareRuns({depthRun("base", 500, 900), depthRun("run", k.mbPerSec, k.p99Us)}, 0,
                        k.threshold);
        EXPECT_EQ(rowOf(c, "mbPerSec").regressed[1], k.speedRegressed) << k.what;
        EXPECT_EQ(rowOf(c, "p99LatencyUs").regressed[1], k.latencyRegressed) << k.what;
        EXPECT_FALSE(rowOf(c, "mbPerSec").regressed[0]) << k.what;
        // The other figures are the same in both runs, so the comparison as a whole regresses
        // exactly when one of these two does.
        EXPECT_EQ(c.anyRegressed(), k.speedRegressed || k.latencyRegressed) << k.what;
    }
    const Comparison c =
        compareRuns({depthRun("base", 500, 900), depthRun("run", 400, 900)}, 0, 10);
    // (400 - 500) / 500: the change is a share of the baseline, and its sign is that of the
    // figure, not of better or worse.
    EXPECT_DOUBLE_EQ(rowOf(c, "mbPerSec").changePercent[1].value(), -20);
}

TEST(RunComparison, TheBaselineMayBeAnyRun)
{
    // Index 1 makes the second run the baseline, so the change, the regression and the empty entry
    // trade places with those of the tests above.
    const Comparison c = compareRuns({depthRun("a", 400, 900), depthRun("b", 500, 900)}, 1, 10);
    EXPECT_DOUBLE_EQ(rowOf(c, "mbPerSec").changePercent[0].value(), -20);
    EXPECT_TRUE(rowOf(c, "mbPerSec").regressed[0]);
    EXPECT_FALSE(rowOf(c, "mbPerSec").changePercent[1]);
}

TEST(RunComparison, AChangeIsWeighedAgainstTheSpreadOfRepeats)
{
    // Only the speed varies among the repeats; the latency is 900 in all three, which leaves that
    // figure without a spread.
    std::vector<RunSummary> repeats;
    for (double mbPerSec : {490.0, 500.0, 520.0})
        repeats.push_back(depthRun("", mbPerSec, 900).summary);
    const Comparison c = compareRuns({depthRun("base", 500, 900), depthRun("small", 510, 900),
                                      depthRun("large", 600, 900)},
                                     0, 10, repeats);
    const ComparedFigure& speed = rowOf(c, "mbPerSec");
    ASSERT_TRUE(speed.spreadPercent);
    // The mean of the repeats is 503.3 and would give 5.96, so the tolerance only admits a
    // division by 500.
    EXPECT_NEAR(*speed.spreadPercent, 6.0, 1e-9);  // 30 of 500
    // 510 is 2 percent above the baseline, inside the spread of 6; 600 is 20 percent above it,
    // outside.
    EXPECT_FALSE(speed.beyondSpread[1]);
    EXPECT_TRUE(speed.beyondSpread[2]);
    EXPECT_FALSE(rowOf(c, "p99LatencyUs").beyondSpread[2]);  // no spread: all repeats alike

    // Two runs among the repeats never differ by more than the repeats do.
    const Comparison among =
        compareRuns({depthRun("low", 490, 900), depthRun("high", 520, 900)}, 0, 10, repeats);
    // 30 of this baseline's 490 is 6.12 percent, more than the spread's 6.0 of 500. Setting the
    // two percentages against each other would therefore mark it, although 30 is just the distance
    // between the lowest and highest repeat.
    EXPECT_FALSE(rowOf(among, "mbPerSec").beyondSpread[1]);

    // A single repeat has no range, so there is no spread, and even a change of 20 percent is not
    // called beyond it.
    const Comparison lone =
        compareRuns({depthRun("base", 500, 900), depthRun("large", 600, 900)}, 0, 10, {repeats[0]});
    EXPECT_FALSE(rowOf(lone, "mbPerSec").spreadPercent);
    EXPECT_FALSE(rowOf(lone, "mbPerSec").beyondSpread[1]);
}

TEST(RunComparison, RunsOfAnotherKeyAreMarkedAndTheirOwnFiguresKept)
{
    ComparedRun classic{"c", *summarizeRun(test::classicRunFixture(), nullptr)};
    const Comparison c = compareRuns({depthRun("d", 500, 900), classic}, 0, 10);
    EXPECT_TRUE(c.keysDiffer());
    EXPECT_EQ(c.otherKey, (std::vector<bool>{false, true}));
    // The rows cover the figures of both runs. Where a run lacks a figure its value is empty, and
    // an empty value is no regression.
    EXPECT_FALSE(rowOf(c, "mbPerSec").values[1]);
    EXPECT_FALSE(rowOf(c, "mbPerSec").regressed[1]);
    EXPECT_TRUE(rowOf(c, "kbPerSec").values[1]);
    EXPECT_FALSE(rowOf(c, "kbPerSec").values[0]);
}

// A run's conditions join its key: another fill band or write cache is
// another key; a run that does not say its conditions (kept before they were
// recorded) shares the key, marked; repeats of other conditions give no spread.
TEST(RunComparison, ConditionsJoinTheKeyAndUnknownOnesAreMarked)
{
    // A null band leaves the conditions out altogether, and the cache is then not looked at.
    // fillPercent stays 50 for every band, so the runs differ in the text of the band and of the
    // write cache alone.
    auto at = [](const std::string& label, double mbPerSec, const char* band, const char* cache) {
        test::Json run = test::depthRunFixture(mbPerSec, 900);
        if (band)
            run["conditions"] = {{"fillPercent", 50}, {"fillBand", band}, {"writeCache", cache}};
        return ComparedRun{label, *summarizeRun(run, nullptr)};
    };
    const Comparison c = compareRuns(
        {at("base", 500, "under25", "write back"), at("same", 500, "under25", "write back"),
         at("fuller", 500, "over75", "write back"), at("through", 500, "under25", "write through"),
         at("kept before", 500, nullptr, nullptr)},
        0, 10);
    // The third run differs from the baseline in its band, the fourth in its write cache. The last
    // says neither, so it is marked as unknown and not as another key.
    EXPECT_EQ(c.otherKey, (std::vector<bool>{false, false, true, true, false}));
    EXPECT_EQ(c.conditionsUnknown, (std::vector<bool>{false, false, false, false, true}));
    // Runs of another key keep their place in the rows.
    EXPECT_EQ(c.figures.front().values.size(), 5u);

    // Against a baseline that does not say, every run is marked and none is another key.
    const Comparison unknown = compareRuns({at("kept before", 500, nullptr, nullptr),
                                            at("fuller", 500, "over75", "write back")},
                                           0, 10);
    EXPECT_EQ(unknown.otherKey, (std::vector<bool>{false, false}));
    // The baseline is marked too, being the one whose conditions are missing.
    EXPECT_EQ(unknown.conditionsUnknown, (std::vector<bool>{true, true}));

    // 300 to 700 around 500 would be a spread of 80 percent if these counted, but they are over75
    // and the runs compared are under25.
    std::vector<RunSummary> repeats;
    for (double mbPerSec : {300.0, 700.0})
        repeats.push_back(at("", mbPerSec, "over75", "write back").summary);
    const Comparison spread = compareRuns({at("base", 500, "under25", "write back"),
                                           at("again", 510, "under25", "write back")},
                                          0, 10, repeats);
    EXPECT_FALSE(rowOf(spread, "mbPerSec").spreadPercent) << "repeats of other conditions";
}

}  // namespace
}  // namespace velmora
