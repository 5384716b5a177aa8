// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The settings of the kinds whose tests repeat: --runs N and --until-stable
// [PCT], one declaration for every such kind's entry.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/run/repeat_plan.h"
#include "kinds/kind_setting.h"

namespace velmora {

inline constexpr uint32_t kMostStablePercent = 50;
inline constexpr std::string_view kRunsOption = "--runs";
inline constexpr std::string_view kUntilStableOption = "--until-stable";

// The option asks for a test to be measured more than once.
constexpr bool isRepeatOption(std::string_view option)
{
    return option == kRunsOption || option == kUntilStableOption;
}

// --until-stable alone: the default percentage.
template <auto Field>
UsageError applyUntilStable(const KindSetting& setting, KindSettings& settings,
                            std::string_view value)
{
    if (!value.empty()) return applyNumber<Field>(setting, settings, value);
    recordOf<detail::RecordOfField<Field>>(settings).*Field = kDefaultStablePercent;
    return std::nullopt;
}

template <auto Field>
constexpr KindSetting runsSetting()
{
    return {.option = kRunsOption,
            .valueName = "N",
            .help =
                "measure each test N times in a row, {range} (default {default}):\n"
                "its figure the runs' median, with their 95% interval",
            .jsonKey = "runsPerTest",
            .range = {1, kMaxRunsPerTest, "a whole number"},
            .excludes = kUntilStableOption,
            .bothSay = "both say how often each test is measured",
            .apply = applyNumber<Field>,
            .shown = shownNumber<Field>};
}

template <auto Field>
constexpr KindSetting untilStableSetting()
{
    return {.option = kUntilStableOption,
            .valueName = "PCT",
            .valueOptional = true,
            .help =
                "measure each test again until the 95% interval of its runs\n"
                "lies within ±PCT% of their median (default 3), at most 9 runs;\n"
                "the tests that did not settle are named",
            .jsonKey = "untilStablePercent",
            .range = {1, kMostStablePercent, "a whole percentage"},
            .excludes = "--steady-state",
            .bothSay = "both say when a test has been measured enough",
            .apply = applyUntilStable<Field>};
}

}  // namespace velmora
