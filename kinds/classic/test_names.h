// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's --tests list: the tokens of the test table's rows.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/classic/classic_tests.h"

namespace velmora {

// "all", "disk", "copy" or a comma list of tokens (groups allowed in it) to a
// selection mask; nullopt for an unknown or empty item.
std::optional<uint32_t> parseTestList(std::string_view list, TestTable tests = classicTests());

}  // namespace velmora
