// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The runner's --tests list, over the classic table and over one with a row
// more.

#include "kinds/classic/test_names.h"

#include <gtest/gtest.h>

#include "tests/support/extended_table.h"

namespace velmora {
namespace {

TEST(ParseTestList, TokensAndGroupsOfTheTable)
{
    const struct {
        TestTable tests;
        const char* list;
        std::optional<uint32_t> mask;
    } cases[] = {
        {classicTests(), "all", 0xFF},
        {classicTests(), "disk", 0x0F},
        {classicTests(), "rread,2k", 0x14},
        {classicTests(), "copy,read", 0xF1},
        {classicTests(), "8k", std::nullopt},
        {classicTests(), "read,", std::nullopt},
        {classicTests(), "", std::nullopt},
        {test::tableWith8K(), "8k", 0x100},
        {test::tableWith8K(), "copy", 0x1F0},
        {test::tableWith8K(), "all", 0x1FF},
        {test::tableWith8K(), "write,8k", 0x102},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseTestList(c.list, c.tests), c.mask)
            << "\"" << c.list << "\" over " << c.tests.size() << " rows";
    }
}

}  // namespace
}  // namespace velmora
