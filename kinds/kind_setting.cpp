// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/kind_setting.h"

#include <charconv>

namespace velmora {

namespace {

// Reads the numbers given for a setting, checks them against its range, and words the range, the
// usage error and the help from the same KindSetting, so the texts follow the limits that are
// enforced.
void replaceAll(std::string& text, std::string_view what, const std::string& with)
{
    size_t at = text.find(what);
    while (at != std::string::npos) {
        text.replace(at, what.size(), with);
        // Goes on after the inserted text, so a replacement that contains the placeholder cannot
        // loop forever.
        at = text.find(what, at + with.size());
    }
}

}  // namespace

std::optional<uint32_t> wholeNumber(std::string_view text)
{
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars takes no leading blank or plus sign. "5s" fails because it stops before the end,
    // and 4294967296 because it overflows 32 bits.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::string rangeText(const KindSetting& setting)
{
    return std::to_string(setting.range.lowest) + " to " + std::to_string(setting.range.highest);
}

std::string rangeError(const KindSetting& setting)
{
    std::string text = std::string(setting.option) + " must be " + std::string(setting.range.what) +
                       " from " + std::to_string(setting.range.lowest) + " to " +
                       std::to_string(setting.range.highest);
    if (!setting.range.unit.empty()) text += " (" + std::string(setting.range.unit) + ")";
    return text;
}

std::string settingHelp(const KindSetting& setting, const KindSettings& defaults)
{
    // A helpText function replaces the fixed help entirely, and its result gets no placeholders
    // filled in.
    if (setting.helpText) return setting.helpText(defaults);
    std::string text(setting.help);
    replaceAll(text, "{range}", rangeText(setting));
    // Without a shown function "{default}" stays in the text as written, so help that uses it
    // needs one.
    if (setting.shown) replaceAll(text, "{default}", setting.shown(defaults));
    return text;
}

std::optional<uint32_t> numberInRange(const KindSetting& setting, std::string_view text)
{
    const std::optional<uint32_t> number = wholeNumber(text);
    if (!number || *number < setting.range.lowest || *number > setting.range.highest)
        return std::nullopt;
    return number;
}

}  // namespace velmora
