// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/platform/printable_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PrintableText, WhatATerminalWouldActOnIsWrittenAsTheMountTableWritesIt)
{
    // An escaped byte becomes a backslash and three octal digits: ESC, 0x1b, is \033 and DEL,
    // 0x7f, is \177. A character of several bytes is escaped byte by byte, so e2 80 ae becomes
    // \342\200\256.
    const struct {
        // A std::string, because one row holds a NUL byte, at which a C string would end; its
        // length of 7 is given by hand.
        std::string text;
        const char* shown;
    } rows[] = {
        {"/media/ann/USB stick", "/media/ann/USB stick"},
        {"/mnt/a\nb", "/mnt/a\\012b"},
        {"/mnt/\tx\r", "/mnt/\\011x\\015"},
        {"/mnt/\x1b[31mred", "/mnt/\\033[31mred"},
        {"\x1b]0;title\x07", "\\033]0;title\\007"},
        {"/mnt/del\x7f", "/mnt/del\\177"},
        {std::string("/mnt/\x01\x00", 7), "/mnt/\\001\\000"},
        // UTF-8 letters, units and scripts stay as they are.
        {"/mnt/Gr\xc3\xbc\xc3\x9f"
         "e 12 \xc2\xb5s \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80",
         "/mnt/Gr\xc3\xbc\xc3\x9f"
         "e 12 \xc2\xb5s \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80"},
        {"/mnt/back\\slash", "/mnt/back\\slash"},
        // C1 controls: CSI and OSC as raw bytes (no UTF-8) and UTF-8-encoded.
        {"a\x9b"
         "2Jb\x9d",
         "a\\2332Jb\\235"},
        {"a\xc2\x9b"
         "2J\xc2\x9d"
         "0;x\xc2\x9c",
         "a\\302\\2332J\\302\\2350;x\\302\\234"},
        {"\xc2\x80\xc2\x9f\xc2\xa0", "\\302\\200\\302\\237\xc2\xa0"},
        // Bidirectional controls and line separators.
        {"evil\xe2\x80\xae"
         "fdp.exe",
         "evil\\342\\200\\256fdp.exe"},
        {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad",
         "\\342\\200\\252\\342\\200\\253"
         "\\342\\200\\254\\342\\200\\255"},
        {"\xe2\x81\xa6x\xe2\x81\xa9", "\\342\\201\\246x\\342\\201\\251"},
        {"\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "\\342\\200\\216\\342\\200\\217\\330\\234"},
        {"row\xe2\x80\xa8row\xe2\x80\xa9", "row\\342\\200\\250row\\342\\200\\251"},
        // What is not UTF-8, each byte on its own.
        {"caf\xe9", "caf\\351"},
        {"\xff\xfe", "\\377\\376"},
        {"cut \xc3", "cut \\303"},
        {"\xe2\x82", "\\342\\202"},
        {"\xc3(", "\\303("},
        {"\xc0\xaf", "\\300\\257"},                    // overlong '/'
        {"\xed\xa0\x80", "\\355\\240\\200"},           // surrogate
        {"\xf4\x90\x80\x80", "\\364\\220\\200\\200"},  // past U+10FFFF
    };
    for (const auto& row : rows) {
        EXPECT_EQ(withControlsEscaped(row.text), row.shown) << row.shown;
        // The escapes consist of plain characters and a lone backslash is left as it is, so a
        // second pass changes nothing. The price is that a name which really contains the four
        // characters \012 looks the same as one with a newline.
        EXPECT_EQ(withControlsEscaped(row.shown), row.shown) << "escaped text escapes to itself";
    }
}

TEST(PrintableText, ADriveListsBackslashesToo)
{
    // Here the backslash is escaped too, as \134. The four characters \012 come out as \134012 and
    // a real newline as \012, so the two stay apart.
    EXPECT_EQ(listedPath("/mnt/two\\012 \n \xe2\x80\xae"),
              "/mnt/two\\134012 \\012 \\342\\200\\256");
}

}  // namespace
}  // namespace velmora
