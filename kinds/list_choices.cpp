// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/list_choices.h"

#include <vector>

#include "engine/platform/byte_units.h"
#include "kinds/kind_setting.h"
#include "output/size_lists.h"

namespace velmora {

namespace {

// Turns the two size tables into command-line choices, each a value in MB with its bytes and text,
// and looks choices up by value, text or bytes. Each table is converted once, on first use, into a
// static vector, so pointers found in those lists stay valid afterwards. An option's text goes
// through choiceOfText to findChoice; on nullptr applyChoice builds its message with choiceError.
template <size_t N>
std::vector<ListChoice> choicesOf(const SizeChoice (&entries)[N], bool valueInMb)
{
    std::vector<ListChoice> choices;
    for (const SizeChoice& entry : entries) {
        // With valueInMb false the entry is in bytes: 4194304 becomes 4. The bytes are then
        // rebuilt from the MB value in 32 bits, so an entry must stay below 4096 MB.
        const uint32_t mb = valueInMb ? entry.value : static_cast<uint32_t>(entry.value / kMiB);
        choices.push_back(ListChoice{mb, static_cast<uint32_t>(mb * kMiB), entry.text});
    }
    return choices;
}

}  // namespace

std::span<const ListChoice> sizeChoices()
{
    static const std::vector<ListChoice> choices = choicesOf(kTestSizes, true);
    return choices;
}

std::span<const ListChoice> copySizeChoices()
{
    static const std::vector<ListChoice> choices = choicesOf(kCopySizes, false);
    return choices;
}

size_t defaultSizeIndex()
{
    return kDefaultTestSizeIndex;
}

size_t defaultCopySizeIndex()
{
    return kDefaultCopySizeIndex;
}

const ListChoice* findChoice(std::span<const ListChoice> choices, uint32_t valueMb)
{
    for (const ListChoice& choice : choices) {
        if (choice.value == valueMb) return &choice;
    }
    return nullptr;
}

const ListChoice* choiceOfText(std::span<const ListChoice> choices, std::string_view text)
{
    const std::optional<uint32_t> mb = wholeNumber(text);
    return mb ? findChoice(choices, *mb) : nullptr;
}

std::string choiceError(std::string_view option, std::span<const ListChoice> choices)
{
    return std::string(option) + " must be one of " + choiceValuesText(choices) + " (MB)";
}

std::string sizeChoicesHelp(uint32_t defaultMb)
{
    return "work file size of the drive tests (default " + std::to_string(defaultMb) + "):\n" +
           choiceValuesText(sizeChoices());
}

std::string choiceTextOfBytes(std::span<const ListChoice> choices, uint64_t bytes)
{
    for (const ListChoice& choice : choices)
        if (choice.bytes == bytes) return choice.text;
    return {};
}

std::string choiceValuesText(std::span<const ListChoice> choices)
{
    std::string text;
    for (size_t i = 0; i < choices.size(); ++i) {
        // The last value gets " or " and the earlier ones a comma, so 1, 4 and 10 read "1, 4 or
        // 10"; a single value gets no separator.
        if (i > 0) text += i + 1 == choices.size() ? " or " : ", ";
        text += std::to_string(choices[i].value);
    }
    return text;
}

}  // namespace velmora
