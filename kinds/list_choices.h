// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The size and copy-size lists as command-line choices: a value in MB, its
// bytes and the list's text.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kinds/kind_setting.h"

namespace velmora {

struct ListChoice {
    uint32_t value = 0;  // MB, as given on the command line
    uint32_t bytes = 0;
    std::string text;  // "100MB"
};

std::span<const ListChoice> sizeChoices();
std::span<const ListChoice> copySizeChoices();
size_t defaultSizeIndex();
size_t defaultCopySizeIndex();

// The choice whose value is valueMb; nullptr when the list has none.
const ListChoice* findChoice(std::span<const ListChoice> choices, uint32_t valueMb);
// "1, 4, 10, 20 or 40"
std::string choiceValuesText(std::span<const ListChoice> choices);
// The choice a command line's text names (its value in MB), or its usage
// error: "--size must be one of 1, 2, ... or 2000 (MB)".
const ListChoice* choiceOfText(std::span<const ListChoice> choices, std::string_view text);
std::string choiceError(std::string_view option, std::span<const ListChoice> choices);
// The help of --size: "work file size of the drive tests (default 100):\n1, 2, ...".
std::string sizeChoicesHelp(uint32_t defaultMb);
// The list's text of the choice of so many bytes ("1MB"); empty for none.
std::string choiceTextOfBytes(std::span<const ListChoice> choices, uint64_t bytes);

// One of the List's choices into Field, the choice's Taken (its value in MB,
// or its bytes).
template <auto Field, std::span<const ListChoice> (*List)(), uint32_t ListChoice::*Taken>
UsageError applyChoice(const KindSetting& setting, KindSettings& settings, std::string_view value)
{
    const ListChoice* choice = choiceOfText(List(), value);
    if (!choice) return choiceError(setting.option, List());
    recordOf<detail::RecordOfField<Field>>(settings).*Field = choice->*Taken;
    return std::nullopt;
}

}  // namespace velmora
