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

}  // namespace velmora
