// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include "engine/classic/classic_run.h"
#include "engine/depth/depth_run.h"
#include "kinds/classic/classic_json.h"

namespace velmora {
namespace {

using Args = std::vector<std::string>;

// Feeds argument lists, without a program name, to parseCliOptions and checks the settings or the
// error text that comes back. A successful parse fills options; a refused one leaves it empty and
// puts the reason in error, so the tests check options before reading through it. Good and bad
// inputs sit in two tables that a loop walks, and the usage text and the depth profile's test list
// have tests of their own. This helper reads the classic record out of the general settings; the
// CliOptions passed in must outlive the reference it returns.
const ClassicSettings& classic(const CliOptions& o)
{
    return recordOf<ClassicSettings>(*o.settings);
}

TEST(CliOptions, DefaultsAreTheWindowsDefaults)
{
    const ParsedOptions parsed = parseCliOptions({});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const CliOptions& o = *parsed.options;
    // No drive is chosen while parsing. It stays unset, and runCli later takes the default of the
    // drive list.
    EXPECT_FALSE(o.drive);
    EXPECT_EQ(classic(o).sizeMb, 100u);
    EXPECT_EQ(sizeText(classic(o)), "100MB");
    EXPECT_EQ(classic(o).copySizeBytes, 1048576u);
    EXPECT_EQ(copySizeText(classic(o)), "1MB");
    EXPECT_EQ(classic(o).mask, uint32_t{kMaskAll});
    EXPECT_TRUE(classic(o).unitsOpsPerMin);
    EXPECT_FALSE(o.json);
    EXPECT_FALSE(o.listDrives);
    EXPECT_FALSE(o.help);
}

// The check holds its own EXPECT calls and returns nothing. It is called only once the parse has
// succeeded, so it may dereference o.settings.
struct GoodCase {
    Args args;
    std::function<void(const CliOptions&)> check;
};

TEST(CliOptions, AcceptsEveryFormTheUsageNames)
{
    // The mask rows fix the bits: read is 0x01, rwrite 0x08 and 2k 0x10, with disk as the low four
    // and copy as the high four. Tokens are combined by OR, so "rwrite,copy" gives 0x08 | 0xF0 =
    // 0xF8 and "read,read" stays 0x01. When an option is repeated, the last value wins.
    const GoodCase cases[] = {
        {{"--size", "1"},
         [](const CliOptions& o) {
             EXPECT_EQ(classic(o).sizeMb, 1u);
             EXPECT_EQ(sizeText(classic(o)), "1MB");
         }},
        {{"--size=2000"},
         [](const CliOptions& o) {
             EXPECT_EQ(classic(o).sizeMb, 2000u);
             EXPECT_EQ(sizeText(classic(o)), "2000MB");
         }},
        {{"--size", "50"}, [](const CliOptions& o) { EXPECT_EQ(classic(o).sizeMb, 50u); }},
        {{"--copy-size", "40"},
         [](const CliOptions& o) {
             // 40 x 1048576 = 41943040: the option counts in megabytes, the setting in bytes.
             EXPECT_EQ(classic(o).copySizeBytes, 41943040u);
             EXPECT_EQ(copySizeText(classic(o)), "40MB");
         }},
        {{"--copy-size=4"},
         [](const CliOptions& o) { EXPECT_EQ(classic(o).copySizeBytes, 4194304u); }},
        {{"--tests", "all"}, [](const CliOptions& o) { EXPECT_EQ(classic(o).mask, 0xFFu); }},
        {{"--tests", "disk"}, [](const CliOptions& o) { EXPECT_EQ(classic(o).mask, 0x0Fu); }},
        {{"--tests", "copy"}, [](const CliOptions& o) { EXPECT_EQ(classic(o).mask, 0xF0u); }},
        {{"--tests", "read"}, [](const CliOptions& o) { EXPECT_EQ(classic(o).mask, 0x01u); }},
        {{"--tests", "write,read,rread,rwrite"},
         [](const CliOptions& o) { EXPECT_EQ(classic(o).mask, 0x0Fu); }},
        {{"--tests", "2k"}, [](const CliOptions& o) { EXPECT_EQ(classic(o).mask, 0x10u); }},
        {{"--tests=32k,256k,variable"},
         [](const CliOptions& o) { EXPECT_EQ(classic(o).mask, 0xE0u); }},
        {{"--tests", "rwrite,copy"},
         [](const CliOptions& o) { EXPECT_EQ(classic(o).mask, 0xF8u); }},
        {{"--tests", "read,read"}, [](const CliOptions& o) { EXPECT_EQ(classic(o).mask, 0x01u); }},
        {{"--units", "kbps"}, [](const CliOptions& o) { EXPECT_FALSE(classic(o).unitsOpsPerMin); }},
        {{"--units", "kbps", "--units", "ops"},
         [](const CliOptions& o) { EXPECT_TRUE(classic(o).unitsOpsPerMin); }},
        {{"--size", "1", "--size", "8"},
         [](const CliOptions& o) { EXPECT_EQ(classic(o).sizeMb, 8u); }},
        {{"--json"}, [](const CliOptions& o) { EXPECT_TRUE(o.json); }},
        {{"--list-drives"}, [](const CliOptions& o) { EXPECT_TRUE(o.listDrives); }},
        {{"-h"}, [](const CliOptions& o) { EXPECT_TRUE(o.help); }},
        {{"--help"}, [](const CliOptions& o) { EXPECT_TRUE(o.help); }},
        {{"--drive", "/tmp/a b (c)"},
         [](const CliOptions& o) { EXPECT_EQ(*o.drive, "/tmp/a b (c)"); }},
        {{"--drive=/x=y"}, [](const CliOptions& o) { EXPECT_EQ(*o.drive, "/x=y"); }},
        {{"--drive", "/tmp/\xff\xfe"},
         [](const CliOptions& o) { EXPECT_EQ(*o.drive, "/tmp/\xff\xfe"); }},
        // Any drive the list shows can be given back, control characters and all.
        {{"--drive", "/tmp/a\nb\t\x1b"},
         [](const CliOptions& o) { EXPECT_EQ(*o.drive, "/tmp/a\nb\t\x1b"); }},
        {{"--drive", "--json"},
         [](const CliOptions& o) {
             // An option that needs a value takes the next argument as it stands, even one that
             // looks like an option. So --json is the drive here, and JSON output stays off.
             EXPECT_EQ(*o.drive, "--json");
             EXPECT_FALSE(o.json);
         }},
    };
    for (const GoodCase& c : cases) {
        const std::string shown = ::testing::PrintToString(c.args);
        const ParsedOptions parsed = parseCliOptions(c.args);
        // A failed ASSERT leaves the whole test, so the remaining cases do not run; going on would
        // dereference empty options.
        ASSERT_TRUE(parsed.options) << shown << ": " << parsed.error;
        SCOPED_TRACE(shown);
        c.check(*parsed.options);
    }
}

struct BadCase {
    Args args;
    std::string errorPart;  // what the message must name
};

TEST(CliOptions, RefusesBadOptionsAndValuesWithAReason)
{
    // The odd numbers guard against lenient parsing: "+1", " 1" and "1MB" would all pass a plain
    // strtoul as 1. 4294967297 is 2^32 + 1, which would wrap to the allowed size 1 in 32 bits. 100
    // is a valid --size but not a valid --copy-size, so the two lists must stay apart. In the last
    // row --json takes no value, which leaves "/tmp" as a stray argument.
    const BadCase cases[] = {
        {{"--size", "3"},
         "--size must be one of 1, 2, 4, 8, 10, 20, 40, 50, 100, 200, 500, 1000 or 2000"},
        {{"--size", "0"}, "--size"},
        {{"--size", "-1"}, "--size"},
        {{"--size", "+1"}, "--size"},
        {{"--size", "1MB"}, "--size"},
        {{"--size", " 1"}, "--size"},
        {{"--size", ""}, "--size"},
        {{"--size", "4294967297"}, "--size"},
        {{"--size"}, "--size needs a value"},
        {{"--copy-size", "2"}, "--copy-size must be one of 1, 4, 10, 20 or 40"},
        {{"--copy-size", "100"}, "--copy-size"},
        {{"--tests", "foo"}, "--tests"},
        {{"--tests", ""}, "--tests"},
        {{"--tests", "read,"}, "--tests"},
        {{"--tests", ",read"}, "--tests"},
        {{"--tests", "read,,write"}, "--tests"},
        {{"--tests", "Read"}, "--tests"},
        {{"--tests", "read write"}, "--tests"},
        {{"--units", "KBPS"}, "--units"},
        {{"--units", ""}, "--units"},
        {{"--json=1"}, "--json takes no value"},
        {{"--drive", ""}, "--drive"},
        {{"--drive="}, "--drive"},
        {{"--drive"}, "--drive needs a value"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"-x"}, "-x"},
        {{"extra"}, "extra"},
        {{"--json", "/tmp"}, "/tmp"},
    };
    for (const BadCase& c : cases) {
        const ParsedOptions parsed = parseCliOptions(c.args);
        EXPECT_FALSE(parsed.options) << ::testing::PrintToString(c.args);
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos)
            << ::testing::PrintToString(c.args) << " gave: " << parsed.error;
    }
}

TEST(CliOptions, UsageTextNamesEveryOptionAndTheListValues)
{
    // The two value lists are spelled as in the error messages above, so a change to the accepted
    // sizes has to be made in both tests.
    const std::string usage = usageText();
    for (const char* part :
         {"--drive DIR", "--size MB", "--copy-size MB", "--tests LIST", "--units ops|kbps",
          "--json", "--list-drives", "1, 2, 4, 8, 10, 20, 40, 50, 100, 200, 500, 1000 or 2000",
          "1, 4, 10, 20 or 40", "cache not bypassed", "Exit status"}) {
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    }
}

// A test's token selects its Read and Write rows, a row's key that row alone
// (bits: seq1m-q8t1 0-2, seq1m-q1t1 3-5, rnd4k-q32t1 6-8, rnd4k-q1t1 9-11,
// each Read, Write, Mix).
TEST(CliOptions, DepthTestsTakeTokensAndRowKeys)
{
    // EXPECT is used because ASSERT returns without a value and cannot stand in a lambda that
    // returns one. A failed parse therefore yields 0 instead of reading empty options.
    const auto mask = [](const char* list) {
        const ParsedOptions parsed = parseCliOptions({"--profile", "depth", "--depth-tests", list});
        EXPECT_TRUE(parsed.options) << list << ": " << parsed.error;
        return parsed.options ? recordOf<DepthSettings>(*parsed.options->settings).mask : 0u;
    };
    // Bits 9 and 10 make 0x200 + 0x400 = 0x600; bit 11, the Mix row, stays clear.
    EXPECT_EQ(mask("rnd4k-q1t1"), 0x600u);
    EXPECT_EQ(mask("rnd4k-q1t1-read"), 0x200u);
    EXPECT_EQ(mask("rnd4k-q1t1-write"), 0x400u);
    // Write of the first test is bit 1 (0x02) and Read of the third is bit 6 (0x40), together
    // 0x42.
    EXPECT_EQ(mask("seq1m-q8t1-write,rnd4k-q32t1-read"), 0x42u);
    // The row key sets bit 3 (0x08) and the token sets bits 3 and 4 (0x18). The overlap merges, so
    // the order and the repetition do not matter.
    EXPECT_EQ(mask("seq1m-q1t1-read,seq1m-q1t1"), 0x18u);
    // Mix has a bit but no key accepted here. Keys are case-sensitive, need their full ending, and
    // a bare "read" belongs to the classic list.
    for (const char* bad : {"rnd4k-q1t1-mix", "rnd4k-q1t1-Read", "rnd4k-q1t1-", "read", "-read"}) {
        const ParsedOptions parsed = parseCliOptions({"--profile", "depth", "--depth-tests", bad});
        EXPECT_FALSE(parsed.options) << bad;
    }
}

}  // namespace
}  // namespace velmora
