// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "output/report.h"
#include "tests/support/extended_table.h"
#include "tests/support/memory_host.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/text_lines.h"

namespace velmora {
namespace {

using test::crLfLines;

// Checks the text report and the list of cache verdicts by their exact characters. Figures go into
// buildReport, and the result is compared either whole or, through crLfLines, by line number. In
// the 13 lines, index 5 holds the disk figures, 8 the copy operations per minute and 11 the copy
// KByte/s, so a line added or removed in the report shifts the indices used throughout. The
// figures built here are the common sample: one test prints them, one widens the disk figure, and
// the last must get the same report from figures read out of a host.
ReportFigures workedExample()
{
    ReportFigures f;
    f.disk = 324;
    f.read = 730;
    f.write = 410;
    f.randomRead = 95;
    f.randomWrite = 60;
    const int32_t opsPerMin[4] = {840, 600, 300, 12};
    const int32_t kbPerSec[4] = {28, 320, 900, 960};
    // The rows are filled by index, so a default ReportFigures must already hold four entries in
    // both copy vectors.
    for (int i = 0; i < 4; ++i) {
        f.copyOpsPerMin[i] = opsPerMin[i];
        f.copyKbPerSec[i] = kbPerSec[i];
    }
    return f;
}

TEST(BuildReport, ReproducesTheWorkedExampleByteForByte)
{
    // The first number of both copy rows is not an input but is computed from the four beside it:
    // (840 + 600 + 300 + 12 + 1) / 4 = 438 and (28 + 320 + 900 + 960 + 1) / 4 = 552.
    const std::string expected = std::string("***** VELMORA Ver 1.01 ") + kMakersNotice +
                                 " *****\r\n"
                                 "Drive D:\\\r\n"
                                 "Drive Size 100MB\r\n"
                                 "\r\n"
                                 "  Disk  Read Write  RRead RWrite (KByte/s) \r\n"
                                 "   324   730   410     95     60\r\n"
                                 "\r\n"
                                 "  Copy    2k   32k  256k    1MB (Operations/min) \r\n"
                                 "   438   840   600   300     12\r\n"
                                 "\r\n"
                                 "  Copy    2k   32k  256k    1MB (Kbyte/Sec) \r\n"
                                 "   552    28   320   900    960\r\n"
                                 "\r\n";
    EXPECT_EQ(buildReport(workedExample(), "D:\\", "100MB", "1MB"), expected);
}

TEST(BuildReport, ZeroStateBeforeAnyRun)
{
    const auto lines = crLfLines(buildReport(ReportFigures{}, "/", "100MB", "1MB"));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[1], "Drive /");
    EXPECT_EQ(lines[5], "     0     0     0      0      0");
    EXPECT_EQ(lines[8], "     0     0     0     0      0");
    EXPECT_EQ(lines[11], "     0     0     0     0      0");
    EXPECT_EQ(lines[12], "");
}

TEST(BuildReport, SixDigitDiskFigurePushesTheLineRight)
{
    ReportFigures f = workedExample();
    f.disk = 123456;
    const auto lines = crLfLines(buildReport(f, "/", "100MB", "1MB"));
    ASSERT_EQ(lines.size(), 13u);
    // A disk column is one space and at least five characters. Six digits therefore take seven
    // places instead of six, and the rest of the line moves right by one without losing its
    // spacing.
    EXPECT_EQ(lines[5], " 123456   730   410     95     60");
}

TEST(BuildReport, NegativeAndLargestFiguresKeepTheirSign)
{
    ReportFigures f;
    f.read = -5;
    f.write = INT32_MAX;
    const auto lines = crLfLines(buildReport(f, "", "", ""));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[5], "     0    -5 2147483647      0      0");
}

TEST(BuildReport, EmptySelectionsLeaveEmptyTexts)
{
    const std::string report = buildReport(ReportFigures{}, "", "", "");
    const auto lines = crLfLines(report);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[1], "Drive ");
    EXPECT_EQ(lines[2], "Drive Size ");
    // The last size has two spaces and a field of five before it closes with a space, so an empty
    // text leaves eight blanks between 256k and the bracket.
    EXPECT_EQ(lines[7], "  Copy    2k   32k  256k        (Operations/min) ");
    EXPECT_TRUE(report.ends_with("\r\n\r\n"));
}

TEST(BuildReport, DriveLineShowsTheRoot)
{
    const struct {
        const char* root;
        const char* line;
    } cases[] = {
        {"/home/ann", "Drive /home/ann"},
        {"/media/ann/My Disk (2)", "Drive /media/ann/My Disk (2)"},
        // Control characters are escaped: the report keeps its 13 lines.
        {"/mnt/a\nb", "Drive /mnt/a\\012b"},
        {"/mnt/a\r\nb", "Drive /mnt/a\\015\\012b"},
    };
    // Escapes are a backslash and three octal digits: line feed, 10, becomes \012 and carriage
    // return, 13, becomes \015. Left raw, the CR LF in the last root would split the drive line in
    // two.
    for (const auto& c : cases) {
        const auto lines = crLfLines(buildReport(ReportFigures{}, c.root, "1MB", "1MB"));
        ASSERT_EQ(lines.size(), 13u) << c.root;
        EXPECT_EQ(lines.at(1), c.line);
    }
}

TEST(BuildReport, SizeTextsAreRightAlignedAndNeverCut)
{
    const auto lines = crLfLines(buildReport(ReportFigures{}, "/", "2000MB", "40MB"));
    EXPECT_EQ(lines.at(2), "Drive Size 2000MB");
    EXPECT_EQ(lines.at(7), "  Copy    2k   32k  256k   40MB (Operations/min) ");
    // 1000MB has six characters for a field of five, so the heading grows by one place and the
    // text stays complete.
    const auto wide = crLfLines(buildReport(ReportFigures{}, "/", "1MB", "1000MB"));
    EXPECT_EQ(wide.at(10), "  Copy    2k   32k  256k  1000MB (Kbyte/Sec) ");
}

TEST(BuildReport, FirstLineCarriesVersionAndNotice)
{
    const auto lines = crLfLines(buildReport(ReportFigures{}, "", "", ""));
    EXPECT_EQ(lines.at(0),
              std::string("***** VELMORA Ver ") + kVersionText + " " + kMakersNotice + " *****");
}

// A program that took its locale from the environment (as a Qt application
// does) must still print the version with a point.
TEST(BuildReport, VersionKeepsItsPointInADecimalCommaLocale)
{
    velmora::test::ScratchDir dir;
    ASSERT_TRUE(dir.made());
    const std::string command =
        "localedef -i de_DE -f UTF-8 " + dir.path() + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot make de_DE";
    // glibc looks for compiled locales under LOCPATH. It is needed just while setlocale loads the
    // new one, and is removed at once so that later code does not search the scratch directory.
    setenv("LOCPATH", dir.path().c_str(), 1);
    const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    ASSERT_TRUE(switched);
    char probe[16];
    // The probe is printed under the same locale as the report. Without it, a locale that kept the
    // point would let the test pass while proving nothing.
    std::snprintf(probe, sizeof probe, "%3.2Lf", 1.01L);
    const std::string report = buildReport(ReportFigures{}, "", "", "");
    // The locale belongs to the whole process. It is reset before the assertions, since a failing
    // ASSERT returns early and would leave the decimal comma to the tests that follow.
    std::setlocale(LC_ALL, "C");
    ASSERT_STREQ(probe, "1,01");  // the locale is really in force
    EXPECT_EQ(crLfLines(report).at(0).substr(0, 23), "***** VELMORA Ver 1.01 ");
}

// The first figure of both copy rows: the composite of the four beside it.
TEST(BuildReport, CopyCompositeRoundsAQuarterOfSumPlusOneDown)
{
    // The composite is (sum + 1) / 4, rounded down: 2, 2, 2, 1 gives 8 / 4 = 2, while 1, 1, 0, 0
    // gives 3 / 4 = 0. Four times INT32_MAX wraps to 0xFFFFFFFC, and adding 1 and dividing gives
    // 0x3FFFFFFF. A single -1 is 0xFFFFFFFF, which the added 1 wraps to 0.
    const struct {
        std::vector<int32_t> figures;
        int32_t composite;
    } cases[] = {
        {{840, 600, 300, 12}, 438},
        {{28, 320, 900, 960}, 552},
        {{2, 2, 2, 1}, 2},
        {{1, 1, 0, 0}, 0},
        {{1, 1, 1, 0}, 1},
        {{0, 0, 0, 0}, 0},
        // Unsigned 32-bit: the sum wraps instead of overflowing.
        {{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, 0x3FFFFFFF},
        {{-1, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        ReportFigures figures;
        figures.copyOpsPerMin = c.figures;
        figures.copyKbPerSec = c.figures;
        const auto lines = crLfLines(buildReport(figures, "", "", ""));
        for (size_t row : {8u, 11u}) {
            // stol skips the leading blanks and stops at the next one, so it reads just the
            // composite at the start of the row.
            EXPECT_EQ(std::stol(lines.at(row)), c.composite)
                << ::testing::PrintToString(c.figures) << " in line " << row;
        }
    }
}

// The figures are read from the buttons; every copy test of the table enters
// the copy composite, while the row shows the first four.
// Bypassed figures add nothing; each other verdict is named with the first
// clause of its reason, its control characters escaped, in CR LF lines.
TEST(VerdictLines, NameEachFigureThatMayNotBeTheDrives)
{
    const CacheJudgement bypassed{CacheVerdict::Bypassed, "direct I/O on ext4"};
    // With nothing to report the heading is left out too, so the result is an empty string.
    EXPECT_EQ(verdictLines({}), "");
    EXPECT_EQ(verdictLines({{"Read", bypassed}, {"Write", bypassed}}), "");
    const std::vector<ReportVerdict> verdicts{
        {"Write", bypassed},
        {"Read",
         {CacheVerdict::NotBypassed,
          "loop device over /a\nb.img without direct I/O: the page "
          "cache under it serves the data"}},
        {"2K",
         {CacheVerdict::Unverified,
          "FUSE file system (fusefat): it may cache behind the "
          "kernel"}},
        {"Random Read", {CacheVerdict::NotBypassed, "tmpfs keeps its files in memory"}},
    };
    // The reason is cut at its first colon, and the tmpfs reason, having none, appears whole.
    // Entries keep the order of the input.
    EXPECT_EQ(verdictLines(verdicts),
              "Cache verdicts other than bypassed:\r\n"
              "  Read: not bypassed (loop device over /a\\012b.img without direct I/O)\r\n"
              "  2K: unverified (FUSE file system (fusefat))\r\n"
              "  Random Read: not bypassed (tmpfs keeps its files in memory)\r\n");
}

TEST(reportFiguresOf, CopyTestsOfTheTableEnterTheCompositeInButtonOrder)
{
    test::MemoryHost host;
    host.values = {{kScoreDisk, 324},
                   {kScoreRead, 730},
                   {kScoreWrite, 410},
                   {kScoreRandomRead, 95},
                   {kScoreRandomWrite, 60}};
    // A pair holds KByte/s first and operations per minute second, the reverse of the order in
    // which the report prints the two rows.
    host.pairs = {{kScore2K, {28, 840}},
                  {kScore32K, {320, 600}},
                  {kScore256K, {900, 300}},
                  {kScoreVariable, {960, 12}},
                  {test::kScore8K, {500, 1000}}};

    // The host already holds the 8K pair here, yet without a table that names it the pair must not
    // change the composites.
    const ReportFigures classic = reportFiguresOf(host);
    EXPECT_EQ(buildReport(classic, "D:\\", "100MB", "1MB"),
              buildReport(workedExample(), "D:\\", "100MB", "1MB"));

    const ReportFigures extended = reportFiguresOf(host, test::tableWith8K());
    // The fifth copy test is appended after the four classic ones, and the divisor follows the
    // number of tests, from 4 to 5.
    EXPECT_EQ(extended.copyOpsPerMin, (std::vector<int32_t>{840, 600, 300, 12, 1000}));
    const auto lines = crLfLines(buildReport(extended, "", "", ""));
    EXPECT_EQ(lines.at(8), "   550   840   600   300     12");   // (2752 + 1) / 5
    EXPECT_EQ(lines.at(11), "   541    28   320   900    960");  // (2708 + 1) / 5
}

}  // namespace
}  // namespace velmora
