// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/storage/drives_mountinfo.h"

namespace velmora {
namespace {

using namespace std::string_literals;

// The path is built from __FILE__, so the fixtures are read from the source tree beside this test
// and that tree must be present at run time. A file that cannot be opened gives an empty string,
// which shows up in the counting tests as a wrong number of entries.
std::string readFixture(const std::string& name)
{
    const auto path = std::filesystem::path(__FILE__).parent_path() / "mountinfo" / name;
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ParseMountInfo, ReadsEveryFieldOfALine)
{
    // Two optional fields, shared:520 and master:3, stand before the lone dash, so the type,
    // source and super options can only be located from that dash. The C++ literal \\040 puts one
    // backslash and 040 in the text; octal 40 is 32, a blank.
    const auto entries = parseMountInfo(
        "40 22 8:33 /sub /media/ann/My\\040Photos rw,nosuid shared:520 master:3 - ext4 "
        "/dev/sdc1 rw,errors=remount-ro\n");
    ASSERT_EQ(entries.size(), 1u);
    const MountEntry& e = entries[0];
    EXPECT_EQ(e.mountId, 40u);
    EXPECT_EQ(e.parentId, 22u);
    EXPECT_EQ(e.device, (DeviceNumber{8, 33}));
    EXPECT_EQ(e.root, "/sub");
    EXPECT_EQ(e.mountPoint, "/media/ann/My Photos");
    EXPECT_EQ(e.options, "rw,nosuid");
    EXPECT_EQ(e.fsType, "ext4");
    EXPECT_EQ(e.source, "/dev/sdc1");
    EXPECT_EQ(e.superOptions, "rw,errors=remount-ro");
}

TEST(ParseMountInfo, ReadsAWholeFixtureInOrder)
{
    const auto entries = parseMountInfo(readFixture("laptop.txt"));
    // An ASSERT, because the lines below index into the vector and must not run on a shorter one.
    ASSERT_EQ(entries.size(), 22u);
    EXPECT_EQ(entries.front().mountPoint, "/");
    EXPECT_EQ(entries.back().mountPoint, "/media/cdrom");
    // A network source holds a colon and does not start with a slash; it has to come through as
    // plain text.
    EXPECT_EQ(entries[16].source, "nas.local:/export/share");
}

// A mount made with an empty source (mount -t tmpfs "" DIR) shows it as two
// blanks in a row: its source is empty, its super options stay its own.
TEST(ParseMountInfo, AnEmptySourceIsReadAsEmpty)
{
    const auto entries = parseMountInfo(readFixture("empty_source.txt"));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[2].mountPoint, "/mnt/scratch");
    EXPECT_EQ(entries[2].fsType, "tmpfs");
    EXPECT_EQ(entries[2].source, "");
    // If the two blanks were read as one separator, this text would move up into the source and
    // the super options would be lost.
    EXPECT_EQ(entries[2].superOptions, "rw,size=65536k,inode64");
    EXPECT_EQ(entries[3].mountPoint, "/mnt/blank source");
    EXPECT_EQ(entries[3].source, "");
    EXPECT_EQ(entries[3].superOptions, "rw");
    EXPECT_EQ(entries[4].source, "nas.local:/export");
}

TEST(DecodeMountField, UndoesOctalEscapesOnly)
{
    // An escape is a backslash and three octal digits that fit in one byte. \134 is 92, a
    // backslash, and the 040 after it stays as text. \04 is a digit short, 8 is no octal digit,
    // and \777 would be 511; such input passes through unchanged.
    const struct {
        const char* field;
        std::string decoded;
    } cases[] = {
        {"/media/My\\040Disk", "/media/My Disk"},
        {"/a\\011b", "/a\tb"},
        {"/a\\012b", "/a\nb"},
        {"/a\\134b", "/a\\b"},
        {"/a\\134040", "/a\\040"},  // a decoded backslash starts no new escape
        {"/end\\", "/end\\"},
        {"/short\\04", "/short\\04"},
        {"/notoctal\\089", "/notoctal\\089"},
        {"/toobig\\777", "/toobig\\777"},
        {"/plain", "/plain"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeMountField(c.field), c.decoded) << c.field;
    }
}

TEST(ParseMountInfo, SkipsMalformedLinesAndKeepsTheRest)
{
    // Each line breaks one rule while the rest of it is mostly well formed. 4294967296 is 2^32,
    // one more than a 32-bit id can hold.
    const char* const badLines[] = {
        "",
        "   ",
        "36 35 98:0 /mnt1",
        "36 35 98:0 / /mnt rw shared:1 ext4 /dev/sda1 rw",  // no separator
        "36 35 98:0 / /mnt rw - ext4",                      // no source
        "36 35 98:0 / /mnt rw -",
        "36 35 98:0 / /mnt rw - tmpfs ",         // an empty source cut before its options
        "36 35 98:0 / /mnt rw -  /dev/sda1 rw",  // no type
        "- 35 98:0 / /mnt rw - ext4 /dev/sda1 rw",
        "x6 35 98:0 / /mnt rw - ext4 /dev/sda1 rw",
        "36 -5 98:0 / /mnt rw - ext4 /dev/sda1 rw",
        "36 35 98 / /mnt rw - ext4 /dev/sda1 rw",
        "36 35 98: / /mnt rw - ext4 /dev/sda1 rw",
        "36 35 :0 / /mnt rw - ext4 /dev/sda1 rw",
        "36 35 98:0:1 / /mnt rw - ext4 /dev/sda1 rw",
        "99999999999 35 98:0 / /mnt rw - ext4 /dev/sda1 rw",
        "4294967296 35 98:0 / /mnt rw - ext4 /dev/sda1 rw",
        "36 35 98:0 / mnt rw - ext4 /dev/sda1 rw",         // relative mount point
        "36 35 98:0 / /mnt\\000x rw - ext4 /dev/sda1 rw",  // NUL after decoding
        "36 35 98:0 / - rw - ext4 /dev/sda1 rw",
    };
    // Good lines go before and after the bad ones, so a parser that stops at the first bad line
    // would miss /last.
    std::string text = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n";
    for (const char* line : badLines) text += std::string(line) + "\n";
    // The s suffix keeps the literal's full length. As a plain C string it would end at the NUL,
    // lose its newline and run into the next line.
    text += "36 35 98:0 / /nul\0 rw - ext4 /dev/sda1 rw\n"s;  // raw NUL byte
    // The largest 32-bit major number is still accepted. The line has no super options and ends in
    // CR LF, and the CR must not end up in the source.
    text += "2 1 4294967295:0 / /last rw - ext4 /dev/sdz1\r\n";

    const auto entries = parseMountInfo(text);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].mountPoint, "/");
    EXPECT_EQ(entries[1].mountPoint, "/last");
    EXPECT_EQ(entries[1].device.major, 4294967295u);
    EXPECT_EQ(entries[1].source, "/dev/sdz1");
    EXPECT_EQ(entries[1].superOptions, "");
}

// Any cut of a real table parses to whole entries only.
TEST(ParseMountInfo, EveryTruncationGivesOnlyWellFormedEntries)
{
    const std::string text = readFixture("laptop.txt");
    // Length 0 and the full length are both included. A cut inside a line may drop that line or
    // shorten its last field, but must not give an entry without a mount point, type or source.
    for (size_t length = 0; length <= text.size(); ++length) {
        for (const MountEntry& e : parseMountInfo(text.substr(0, length))) {
            ASSERT_FALSE(e.mountPoint.empty());
            ASSERT_EQ(e.mountPoint[0], '/');
            ASSERT_FALSE(e.fsType.empty());
            ASSERT_FALSE(e.source.empty());
        }
    }
}

}  // namespace
}  // namespace velmora
