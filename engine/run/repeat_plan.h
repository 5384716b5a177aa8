// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// How often a test is measured in a row: a set number of runs, or until the
// 95 % interval of its runs lies within ±PCT % of their median, and what a
// run that did not settle says.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The most runs a test may be measured in.
inline constexpr uint32_t kMaxRunsPerTest = 9;
// Until stable: the runs before the interval is first looked at, as two
// runs' interval is too wide to tell and too often narrow by chance.
inline constexpr uint32_t kFewestStableRuns = 3;
inline constexpr uint32_t kDefaultStablePercent = 3;

struct RepeatPlan {
    uint32_t runs = 1;  // 1 to kMaxRunsPerTest; ignored until stable
    // Until the interval is within ±this % of the median, at most
    // kMaxRunsPerTest runs; none: `runs` runs.
    std::optional<uint32_t> untilStablePercent;
};

// The runs the plan may take.
uint32_t mostRuns(const RepeatPlan& plan);
// Until stable: the runs' interval lies within ±PCT % of their median.
bool settled(const RepeatPlan& plan, std::span<const double> figures);
// Another run is due after the runs measured so far.
bool anotherRunDue(const RepeatPlan& plan, std::span<const double> figures);
// The test's name while a run of it goes: "Write, run 2 of 5", "Write, run 4
// of at most 9"; the caption alone for a single run.
std::string runCaption(std::string_view caption, uint32_t run, const RepeatPlan& plan);
// "Not settled within ±3% in 9 runs: Write, 2K"; none when every test settled.
std::optional<std::string> unsettledNotice(const RepeatPlan& plan,
                                           const std::vector<std::string>& unsettled);

}  // namespace velmora
