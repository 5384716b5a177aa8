// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What the user may set of a kind of run, declared once in the kind's entry:
// the option that sets it and its help, its range and default, the JSON
// member it is written to and whether runs that differ in it measured
// different things, and the window's list where it has one. A kind's
// settings live in one record of the kind's own type, which the runner fills
// from its options and the window from its lists.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "output/size_lists.h"

namespace velmora {

// A kind's settings record, handed on by the runner without its type.
class KindSettings {
public:
    virtual ~KindSettings() = default;
};

template <typename Record>
class SettingsRecord final : public KindSettings {
public:
    explicit SettingsRecord(Record value = {}) : record(std::move(value)) {}
    Record record;
};

// The record inside settings a kind's own entry made.
template <typename Record>
Record& recordOf(KindSettings& settings)
{
    return static_cast<SettingsRecord<Record>&>(settings).record;
}
template <typename Record>
const Record& recordOf(const KindSettings& settings)
{
    return static_cast<const SettingsRecord<Record>&>(settings).record;
}

using UsageError = std::optional<std::string>;

// A whole number's allowed values, as its usage error names them: "--seconds
// must be a whole number of seconds from 1 to 3600".
struct NumberRange {
    uint32_t lowest = 0;
    uint32_t highest = 0;
    std::string_view what{};  // "a whole number of seconds", "a share of reads"
    std::string_view unit{};  // after the range, "%": "from 0 to 100 (%)"; empty: none
};

struct KindSetting {
    std::string_view option{};     // "--seconds"
    std::string_view valueName{};  // the help's "S"; empty for a switch, which takes no value
    // The value may be left out ("--until-stable" or "--until-stable 5"):
    // `apply` then gets an empty one.
    bool valueOptional = false;
    // The help's text after the option, lines apart by '\n'; "{range}" stands
    // for "1 to 3600", "{default}" for the record's default.
    std::string_view help{};
    std::string_view jsonKey{};  // the member of the run's JSON it is written to; empty: none
    // Part of the comparison key: runs that differ in it measured different things.
    bool inKey = false;
    NumberRange range{};
    std::span<const SizeChoice> windowList{};  // the window's list, where it has one
    int windowDefault = 0;                     // its entry chosen when the window opens
    // The options it cannot be given with, apart by blanks, and what it and
    // each of them say ("both say how much to write").
    std::string_view excludes{};
    std::string_view bothSay{};
    // Given without --profile, it chooses its kind (--verify-kept).
    bool choosesKind = false;
    // Takes the option's value into settings; the usage error, if any.
    UsageError (*apply)(const KindSetting& setting, KindSettings& settings,
                        std::string_view value) = nullptr;
    // The value in settings as "{default}" shows it.
    std::string (*shown)(const KindSettings& settings) = nullptr;
    // The help made when it is shown (from a list or a table, with the
    // default in `defaults`), in place of `help`.
    std::string (*helpText)(const KindSettings& defaults) = nullptr;
};

// The unsigned decimal number that is the whole of text.
std::optional<uint32_t> wholeNumber(std::string_view text);
// The setting's range as its help names it: "1 to 3600".
std::string rangeText(const KindSetting& setting);
// "--seconds must be a whole number of seconds from 1 to 3600".
std::string rangeError(const KindSetting& setting);
// The help's text with its range and its default in `defaults` filled in.
std::string settingHelp(const KindSetting& setting, const KindSettings& defaults);
// The number text gives within the setting's range, or none.
std::optional<uint32_t> numberInRange(const KindSetting& setting, std::string_view text);

namespace detail {
template <typename Member>
struct MemberOf;
template <typename Record, typename Value>
struct MemberOf<Value Record::*> {
    using RecordType = Record;
    using ValueType = Value;
};
template <auto Field>
using RecordOfField = typename MemberOf<decltype(Field)>::RecordType;
}  // namespace detail

// A whole number within the setting's range into Field (a number or an optional one).
template <auto Field>
UsageError applyNumber(const KindSetting& setting, KindSettings& settings, std::string_view value)
{
    const std::optional<uint32_t> number = numberInRange(setting, value);
    if (!number) return rangeError(setting);
    recordOf<detail::RecordOfField<Field>>(settings).*Field = *number;
    return std::nullopt;
}

// A switch: Field turned on.
template <auto Field>
UsageError applySwitch(const KindSetting&, KindSettings& settings, std::string_view)
{
    recordOf<detail::RecordOfField<Field>>(settings).*Field = true;
    return std::nullopt;
}

// A list of tests into Field, as the kind's Parse makes a mask of it.
template <auto Field, std::optional<uint32_t> (*Parse)(std::string_view)>
UsageError applyTestList(const KindSetting& setting, KindSettings& settings, std::string_view value)
{
    const std::optional<uint32_t> mask = Parse(value);
    if (!mask)
        return std::string(setting.option) + ": unknown test list \"" + std::string(value) + "\"";
    recordOf<detail::RecordOfField<Field>>(settings).*Field = *mask;
    return std::nullopt;
}

template <auto Field>
std::string shownNumber(const KindSettings& settings)
{
    const auto& value = recordOf<detail::RecordOfField<Field>>(settings).*Field;
    if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(value)>>) {
        return std::to_string(value);
    } else {
        return value ? std::to_string(*value) : std::string();
    }
}

}  // namespace velmora
