// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/platform/printable_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PrintableText, ControlCharactersAreWrittenAsTheMountTableWritesThem)
{
    const struct {
        std::string text;
        const char* shown;
    } rows[] = {
        {"/media/ann/USB stick", "/media/ann/USB stick"},
        {"/mnt/a\nb", "/mnt/a\\012b"},
        {"/mnt/\tx\r", "/mnt/\\011x\\015"},
        {"/mnt/\x1b[31mred", "/mnt/\\033[31mred"},
        {"/mnt/del\x7f", "/mnt/del\\177"},
        {std::string("/mnt/\x01", 6), "/mnt/\\001"},
        {"/mnt/Gr\xc3\xbc\xc3\x9f"
         "e",
         "/mnt/Gr\xc3\xbc\xc3\x9f"
         "e"},  // UTF-8 stays as it is
        {"/mnt/back\\slash", "/mnt/back\\slash"},
    };
    for (const auto& row : rows) EXPECT_EQ(withControlsEscaped(row.text), row.shown) << row.shown;
}

}  // namespace
}  // namespace velmora
