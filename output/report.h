// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The fixed-layout text report of the scores and the list selections, shared
// by the window (clipboard, printing) and the headless runner.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/classic/classic_run.h"
#include "engine/run/confidence_interval.h"
#include "engine/storage/cache_verdict.h"
#include "output/version.h"

namespace velmora {

// Our notice in the report's first line; also shown in the about box.
extern const char* const kMakersNotice;

// The figures a report shows. The copy figures are those of the copy tests in
// button order (2K, 32K, 256K, Variable); the report shows the first four and
// averages them all.
struct ReportFigures {
    int32_t disk = 0, read = 0, write = 0, randomRead = 0, randomWrite = 0;
    std::vector<int32_t> copyKbPerSec = std::vector<int32_t>(4);
    std::vector<int32_t> copyOpsPerMin = std::vector<int32_t>(4);
};

// The figures as the score buttons (or the runner's host) hold them now.
ReportFigures reportFiguresOf(RunHost& scores, TestTable tests = classicTests());

// The 13-line report, every line ending in CR LF. driveRoot is the selected
// drive's root path or empty when none is selected; sizeText and
// copySizeText are the selected size list texts or empty.
std::string buildReport(const ReportFigures& figures, const std::string& driveRoot,
                        const std::string& sizeText, const std::string& copySizeText);

// A test whose figure the report shows, with its cache verdict.
struct ReportVerdict {
    std::string test;  // the button's caption: "Read"
    CacheJudgement cache;
};

// The lines that follow the 13 when a figure may not be the drive's: a
// heading, then each test whose verdict is not "bypassed" with that verdict
// and the reason's first words, every line ending in CR LF. Nothing when
// every verdict is "bypassed".
std::string verdictLines(const std::vector<ReportVerdict>& verdicts);
// One figure of a repeated test, as the lines after the report's 13 show it.
struct ReportInterval {
    std::string test;  // the test's caption: "Write", "2K"
    std::string unit;  // "KB/s", "ops/min"
    double figure = 0;
    ConfidenceInterval interval;
    bool unsettled = false;  // until stable, its runs did not settle
};

// After the 13 lines, for repeated tests only: a heading and a line per
// figure, "Write 123456 KB/s, 95% between 120000 and 125000 over 5 runs",
// each ending in CR LF; empty without intervals.
std::string reportIntervalLines(const std::vector<ReportInterval>& intervals);

// The report with Linux line ends, as the runner prints it and the history keeps it.
std::string withNewlines(const std::string& crlfText);

}  // namespace velmora
