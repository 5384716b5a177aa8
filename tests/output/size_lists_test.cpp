// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "output/size_lists.h"

namespace velmora {
namespace {

// What a list shows must be what the run gets: each entry's text names its
// value, the entries grow, and the default is one of them.
TEST(SizeLists, EveryTextNamesItsValue)
{
    const struct {
        const char* list;
        std::span<const SizeChoice> choices;
        uint32_t bytesPerUnit;  // of the value: MB for the test size, bytes for the copy size
        int defaultIndex;
    } lists[] = {
        {"test sizes", kTestSizes, 1, kDefaultTestSizeIndex},
        {"copy sizes", kCopySizes, 1u << 20, kDefaultCopySizeIndex},
    };
    for (const auto& l : lists) {
        uint32_t previous = 0;
        for (const SizeChoice& choice : l.choices) {
            EXPECT_EQ(choice.value % l.bytesPerUnit, 0u) << l.list << ": " << choice.text;
            EXPECT_EQ(std::to_string(choice.value / l.bytesPerUnit) + "MB", choice.text) << l.list;
            EXPECT_GT(choice.value, previous) << l.list << ": " << choice.text;
            previous = choice.value;
        }
        EXPECT_GE(l.defaultIndex, 0) << l.list;
        EXPECT_LT(static_cast<size_t>(l.defaultIndex), l.choices.size()) << l.list;
    }
}

}  // namespace
}  // namespace velmora
