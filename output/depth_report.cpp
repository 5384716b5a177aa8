// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/depth_report.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/platform/printable_text.h"
#include "output/version.h"

namespace velmora {

namespace {

// Lays out the queue depth results as plain text: the header lines, a table with a row per test,
// then notes on the tests whose cache was not bypassed. buildDepthReport first finds the widest
// test name and whether a test ran more than once, and gives both to the heading and to every row,
// which keeps the columns in line. The heading and the rows also walk the same kColumns, and every
// line goes out through appendLine.
constexpr size_t kFigureWidth = 11;

// Points at a member of DepthFigures, so one entry gives a column its title, its decimals and its
// value; a new column needs nothing else.
struct Column {
    const char* title;
    int decimals;
    double DepthFigures::*figure;
};

constexpr std::array kColumns{
    Column{"MB/s", 2, &DepthFigures::mbPerSec},
    Column{"IOPS", 2, &DepthFigures::iops},
    Column{"mean µs", 1, &DepthFigures::meanLatencyUs},
    Column{"p50 µs", 1, &DepthFigures::p50LatencyUs},
    Column{"p99 µs", 1, &DepthFigures::p99LatencyUs},
    Column{"p99.9 µs", 1, &DepthFigures::p999LatencyUs},
};

// std::to_chars ignores the locale: the decimal point is always a point.
std::string fixed(double value, int decimals)
{
    std::array<char, 64> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::fixed, decimals);
    // A number too long for the buffer makes to_chars fail and shows as "-": 1e70 would need 71
    // digits before the point. 1234.5 with two decimals gives "1234.50".
    return error == std::errc() ? std::string(text.data(), end) : std::string("-");
}

// Characters, not bytes: "µs" is two wide.
size_t widthOf(const std::string& text)
{
    // Counts the bytes that do not continue a UTF-8 character, those not of the form 10xxxxxx.
    // "mean µs" has eight bytes but counts as seven.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Text wider than the column is returned whole: a row may shift, but a figure is never cut.
// "12.50" in a width of 11 gets six spaces.
std::string padLeft(const std::string& text, size_t width)
{
    const size_t shown = widthOf(text);
    return shown >= width ? text : std::string(width - shown, ' ') + text;
}

std::string padRight(const std::string& text, size_t width)
{
    const size_t shown = widthOf(text);
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

void appendLine(std::string& out, const std::string& line)
{
    out += line;
    out += "\r\n";
}

// Room for two speeds and the dots between them: "12345.67..12399.01" takes 18.
constexpr size_t kRangeWidth = 21;

// One repeated test is enough to give the whole table the range column.
bool anyRepeated(const std::vector<DepthReportLine>& lines)
{
    return std::any_of(lines.begin(), lines.end(),
                       [](const DepthReportLine& line) { return line.runs.size() > 1; });
}

std::string tableRow(const DepthReportLine& line, size_t testWidth, bool rangeColumn)
{
    std::string row = padRight(line.test, testWidth);
    for (const Column& column : kColumns) {
        row += ' ';
        // A test without figures gets "-" in each column, so its row still lines up and the
        // missing figures are not dereferenced.
        row += padLeft(line.figures ? fixed((*line.figures).*column.figure, column.decimals) : "-",
                       kFigureWidth);
    }
    if (rangeColumn) {
        const FigureRange range = rangeOf(line.runs, &DepthFigures::mbPerSec);
        row += ' ';
        // A range takes at least two runs; a test with fewer shows "-" beside repeated ones.
        row +=
            padLeft(line.runs.size() > 1 ? fixed(range.lowest, 2) + ".." + fixed(range.highest, 2)
                                         : "-",
                    kRangeWidth);
    }
    return row;
}

// "SEQ1M Q8T1 Read, SEQ1M Q8T1 Write: cache not bypassed (tmpfs keeps its
// files in memory)", a line per verdict and reason.
std::vector<std::string> verdictLines(const std::vector<DepthReportLine>& lines)
{
    // A vector searched in order, not a map, so that the notes appear in the order in which their
    // verdicts first turn up in the table.
    std::vector<std::pair<std::string, std::string>> verdicts;  // verdict and reason, tests
    for (const DepthReportLine& line : lines) {
        // A test without figures has nothing to qualify, and a bypassed cache is the expected
        // case; neither gets a note.
        if (!line.figures || line.cache.verdict == CacheVerdict::Bypassed) continue;
        const std::string said = std::string("cache ") + verdictText(line.cache.verdict) + " (" +
                                 line.cache.reason + ")";
        auto same = std::find_if(verdicts.begin(), verdicts.end(),
                                 [&](const auto& v) { return v.first == said; });
        // Inserting can move the vector's storage, so the iterator is taken anew from insert.
        if (same == verdicts.end()) same = verdicts.insert(verdicts.end(), {said, std::string()});
        same->second += (same->second.empty() ? "" : ", ") + line.test;
    }
    std::vector<std::string> text;
    text.reserve(verdicts.size());
    for (const auto& [said, tests] : verdicts)
        text.push_back(withControlsEscaped(tests + ": " + said));
    return text;
}

// Has to keep the order, widths and single spaces of tableRow, or titles and figures drift apart.
std::string tableHeading(size_t testWidth, bool rangeColumn)
{
    std::string heading = padRight("Test", testWidth);
    for (const Column& column : kColumns) heading += ' ' + padLeft(column.title, kFigureWidth);
    if (rangeColumn) heading += ' ' + padLeft("MB/s of the runs", kRangeWidth);
    return heading;
}

}  // namespace

std::string buildDepthReport(const DepthReportHeader& header,
                             const std::vector<DepthReportLine>& lines)
{
    // Starts at the width of the heading's own "Test", which also holds when there are no lines.
    size_t testWidth = 4;
    for (const DepthReportLine& line : lines) testWidth = std::max(testWidth, widthOf(line.test));

    std::string out;
    appendLine(out, std::string("***** ") + kProgramTitle + " Ver " + kVersionText +
                        " Queue depth *****");
    appendLine(out, "Drive    " + withControlsEscaped(header.driveRoot));
    // The storage, runs and mix lines are left out when empty, so no label stands without a value.
    if (!header.storage.empty()) appendLine(out, "Storage  " + withControlsEscaped(header.storage));
    appendLine(out, "Size     " + header.sizeText);
    appendLine(out, "Seconds  " + header.secondsText);
    if (!header.runsText.empty()) appendLine(out, "Runs     " + header.runsText);
    if (!header.mixText.empty()) appendLine(out, "Mix      " + header.mixText);
    appendLine(out, "Engine   " + header.engine);
    appendLine(out, "Buffers  " + header.bufferMemory);
    appendLine(out, "Seed     " + header.seed);
    appendLine(out, "Date     " + header.date);
    appendLine(out, "MB/s: 10^6 bytes per second; µs: microseconds from submission to completion");
    appendLine(out, "");
    // Settled over all the lines before the heading is written, since the heading and each row
    // must agree on it.
    const bool rangeColumn = anyRepeated(lines);
    appendLine(out, tableHeading(testWidth, rangeColumn));
    for (const DepthReportLine& line : lines)
        appendLine(out, tableRow(line, testWidth, rangeColumn));
    const std::vector<std::string> verdicts = verdictLines(lines);
    // The blank line belongs to the notes; without them the report ends with the table.
    if (!verdicts.empty()) appendLine(out, "");
    for (const std::string& verdict : verdicts) appendLine(out, verdict);
    return out;
}

}  // namespace velmora
