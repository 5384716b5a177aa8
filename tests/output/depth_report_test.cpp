// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/depth_report.h"
#include "tests/support/text_lines.h"

namespace velmora {
namespace {

using test::crLfLines;

DepthFigures figures(double mbPerSec, double iops, double meanUs, double p50Us, double p99Us,
                     double p999Us)
{
    DepthFigures figures;
    figures.mbPerSec = mbPerSec;
    figures.iops = iops;
    figures.meanLatencyUs = meanUs;
    figures.p50LatencyUs = p50Us;
    figures.p99LatencyUs = p99Us;
    figures.p999LatencyUs = p999Us;
    figures.maxLatencyUs = p999Us * 2;  // not in the report
    return figures;
}

DepthReportHeader sampleHeader()
{
    return {"/media/ann/USB",     "1000MB", "5s", "io_uring", "huge pages, 8 MiB", "4242",
            "2026-05-04 13:02:11"};
}

TEST(BuildDepthReport, ReproducesTheWorkedExampleByteForByte)
{
    const std::vector<DepthReportLine> lines = {
        {"SEQ1M Q8T1 Read", figures(3512.25, 3349.5, 2387.4, 2301.0, 4102.5, 9876.5)},
        {"RND4K Q32T1 Write", figures(0.5, 122.07, 262144.0, 255000.0, 1000000.0, 2097152.5)},
        {"RND4K Q1T1 Read", std::nullopt},
    };
    const std::string expected =
        "***** VELMORA Ver 1.01 Queue depth *****\r\n"
        "Drive    /media/ann/USB\r\n"
        "Size     1000MB\r\n"
        "Seconds  5s\r\n"
        "Engine   io_uring\r\n"
        "Buffers  huge pages, 8 MiB\r\n"
        "Seed     4242\r\n"
        "Date     2026-05-04 13:02:11\r\n"
        "MB/s: 10^6 bytes per second; µs: microseconds from submission to completion\r\n"
        "\r\n"
        "Test                     MB/s        IOPS     mean µs      p50 µs      p99 µs    p99.9 "
        "µs\r\n"
        "SEQ1M Q8T1 Read       3512.25     3349.50      2387.4      2301.0      4102.5      "
        "9876.5\r\n"
        "RND4K Q32T1 Write        0.50      122.07    262144.0    255000.0   1000000.0   "
        "2097152.5\r\n"
        "RND4K Q1T1 Read             -           -           -           -           -           "
        "-\r\n";
    EXPECT_EQ(buildDepthReport(sampleHeader(), lines), expected);
}

// Figures too wide for their column push the line right instead of being cut;
// the columns stay one blank apart.
TEST(BuildDepthReport, WideFiguresAreNeverCut)
{
    const std::vector<DepthReportLine> lines = {
        {"SEQ1M Q8T1 Read", figures(123456789012.5, 1, 1, 1, 1, 1)}};
    const auto text = crLfLines(buildDepthReport(sampleHeader(), lines));
    ASSERT_EQ(text.size(), 12u);
    EXPECT_EQ(text[11].substr(0, 32), "SEQ1M Q8T1 Read 123456789012.50 ");
}

// The drive line escapes control characters as the classic report does, so
// a newline in a mount point cannot add a line.
TEST(BuildDepthReport, DriveLineShowsTheEscapedRoot)
{
    DepthReportHeader header = sampleHeader();
    header.driveRoot = "/mnt/a\nb";
    const auto text =
        crLfLines(buildDepthReport(header, {{"SEQ1M Q1T1 Write", figures(1.5, 0, 0, 0, 0, 0)}}));
    ASSERT_EQ(text.size(), 12u);
    EXPECT_EQ(text[1], "Drive    /mnt/a\\012b");
    EXPECT_EQ(text[11].substr(0, 28), "SEQ1M Q1T1 Write        1.50");
}

// What lies under the drive follows its line, and the figures the cache
// may have served are named below the table, once per reason: a report
// pasted anywhere does not pass memory speed off as the drive's.
TEST(BuildDepthReport, NamesTheStorageAndEveryVerdictButBypassed)
{
    DepthReportHeader header = sampleHeader();
    header.storage = "tmpfs";
    const CacheJudgement memory{CacheVerdict::NotBypassed, "tmpfs keeps its files in memory"};
    const std::vector<DepthReportLine> lines = {
        {"SEQ1M Q8T1 Read", figures(11035, 1, 1, 1, 1, 1), memory},
        {"SEQ1M Q8T1 Write", figures(9000, 1, 1, 1, 1, 1), memory},
        {"RND4K Q1T1 Read", figures(400, 1, 1, 1, 1, 1),
         CacheJudgement{CacheVerdict::Unverified,
                        "FUSE file system: it may cache behind the kernel"}},
        {"RND4K Q1T1 Write", figures(300, 1, 1, 1, 1, 1),
         CacheJudgement{CacheVerdict::Bypassed, "direct I/O"}},
        {"RND4K Q32T1 Read", std::nullopt, memory},  // not measured: nothing to judge
    };
    const auto text = crLfLines(buildDepthReport(header, lines));
    ASSERT_EQ(text.size(), 20u);
    EXPECT_EQ(text[1], "Drive    /media/ann/USB");
    EXPECT_EQ(text[2], "Storage  tmpfs");
    EXPECT_EQ(text[17], "");
    EXPECT_EQ(
        text[18],
        "SEQ1M Q8T1 Read, SEQ1M Q8T1 Write: cache not bypassed (tmpfs keeps its files in memory)");
    EXPECT_EQ(
        text[19],
        "RND4K Q1T1 Read: cache unverified (FUSE file system: it may cache behind the kernel)");
}

}  // namespace
}  // namespace velmora
