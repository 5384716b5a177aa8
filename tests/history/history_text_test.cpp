// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The cache verdicts --history lists for a run: each verdict once, in the
// order of its tests, whichever verdict's words hold another's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/history_text.h"
#include "history/run_summary.h"

namespace velmora {
namespace {

struct VerdictsRow {
    std::vector<std::string> verdicts;  // one per test, in order
    const char* listed;
};

class CacheVerdictsText : public testing::TestWithParam<VerdictsRow> {};

TEST_P(CacheVerdictsText, ListsEachVerdictOnce)
{
    RunSummary run;
    for (const std::string& verdict : GetParam().verdicts) {
        RunFigure figure;
        figure.verdict = verdict;
        run.figures.push_back(figure);
    }
    EXPECT_EQ(cacheVerdictsText(run), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CacheVerdictsText,
    testing::Values(VerdictsRow{{"bypassed", "bypassed"}, "bypassed"},
                    VerdictsRow{{"bypassed", "not bypassed"}, "bypassed, not bypassed"},
                    VerdictsRow{{"not bypassed", "bypassed"}, "not bypassed, bypassed"},
                    VerdictsRow{{"not bypassed", "", "unverified", "bypassed", "unverified"},
                                "not bypassed, unverified, bypassed"},
                    VerdictsRow{{}, ""}));

}  // namespace
}  // namespace velmora
