// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's names of the queue-depth tests (--depth-tests): each test's
// token ("rnd4k-q32t1") stands for its Read and Write rows, a row's JSON key
// ("rnd4k-q32t1-read") for that row alone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// "default" (the default four), "all" (every test), or a comma list of test
// tokens and row keys: the mask of their rows (a token's Read and Write);
// nullopt for an unknown name.
std::optional<uint32_t> parseDepthTestList(std::string_view text);

// The Mix rows of the tests whose Read or Write rows are in `mask`.
uint32_t depthMixMaskOf(uint32_t mask);

// "seq1m-q8t1, seq1m-q1t1, ...": every test's token in run order, a line
// broken before it grows past lineChars and the next one indented.
std::string depthTokensText(size_t lineChars, const std::string& nextLineIndent);

}  // namespace velmora
