// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/run/repeat_plan.h"

#include <algorithm>
#include <vector>

#include "engine/run/confidence_interval.h"

namespace velmora {

// Decides how often a test is measured and words what the user reads about it. The figures
// gathered so far are checked after a run, first against the upper bound and then, for an
// until-stable plan, against their own spread. A set count is clamped, so 0 gives 1 run and 12
// gives 9.
uint32_t mostRuns(const RepeatPlan& plan)
{
    return plan.untilStablePercent ? kMaxRunsPerTest
                                   : std::clamp<uint32_t>(plan.runs, 1, kMaxRunsPerTest);
}

bool settled(const RepeatPlan& plan, std::span<const double> figures)
{
    // Figures 100, 101 and 102 have mean 101 and half-width 4.3027 / √3 ≈ 2.48, so the interval
    // 98.52 to 103.48 fits the ±3 % band of 97.97 to 104.03 and the test is settled.
    if (!plan.untilStablePercent || figures.size() < kFewestStableRuns) return false;
    const std::optional<ConfidenceInterval> interval = confidenceInterval95(figures);
    return interval &&
           withinPercent(*interval, medianOf(std::vector<double>(figures.begin(), figures.end())),
                         *plan.untilStablePercent);
}

bool anotherRunDue(const RepeatPlan& plan, std::span<const double> figures)
{
    if (figures.size() >= mostRuns(plan)) return false;
    return !plan.untilStablePercent || !settled(plan, figures);
}

std::string runCaption(std::string_view caption, uint32_t run, const RepeatPlan& plan)
{
    std::string name(caption);
    if (plan.untilStablePercent)
        return name + ", run " + std::to_string(run) + " of at most " +
               std::to_string(kMaxRunsPerTest);
    // Takes the clamped count, so the caption's total matches where anotherRunDue stops.
    if (mostRuns(plan) > 1)
        name += ", run " + std::to_string(run) + " of " + std::to_string(mostRuns(plan));
    return name;
}

std::optional<std::string> unsettledNotice(const RepeatPlan& plan,
                                           const std::vector<std::string>& unsettled)
{
    if (!plan.untilStablePercent || unsettled.empty()) return std::nullopt;
    std::string text = "Not settled within \u00B1" + std::to_string(*plan.untilStablePercent) +
                       "% in " + std::to_string(kMaxRunsPerTest) + " runs: ";
    for (size_t i = 0; i < unsettled.size(); ++i) text += (i ? ", " : "") + unsettled[i];
    return text;
}

}  // namespace velmora
