// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/depth/depth_table.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/depth/depth_tests.h"
#include "engine/platform/printable_text.h"
#include "output/figure_text.h"

namespace velmora {

namespace {

// Lays out a finished queue-depth run as text: a table with a row per test and a column group per
// direction, notes under it, and a separate result line for each record. The table follows the
// rows of the test table and looks up the record for each cell, so its order does not depend on
// the order of the records. The notes add the confidence intervals and the steady-state text. The
// widths here, the cell formats and the literal unit headings have to agree, since nothing adjusts
// them to each other.
constexpr int kTestWidth = 14;
constexpr int kGroupWidth = 30;  // "  MB/s" 10, "IOPS" 10, "p99 µs" 10

// Counts bytes, not columns, so it suits ASCII text: a µ, two bytes in UTF-8, would leave the
// result a column short. Longer text comes back uncut.
std::string padded(std::string text, size_t width)
{
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// The figures of one direction, right-aligned: " 1234.5   11059.0     812".
std::string figureCells(const DepthTestRecord* record)
{
    // The widths in the formats are minimums, so a larger number pushes the later cells to the
    // right instead of being cut. 45.3, 11059 and 812 give three cells of 10 columns each.
    char cells[96];
    if (!record) {
        std::snprintf(cells, sizeof cells, "%10s%10s%10s", "-", "-", "-");
    } else {
        const DepthFigures& f = record->figures;
        std::snprintf(cells, sizeof cells, "%10.1f%10.0f%10.0f", f.mbPerSec, f.iops,
                      f.p99LatencyUs);
    }
    return cells;
}

const DepthTestRecord* recordOf(const DepthRunOutcome& outcome, std::string_view testToken,
                                DepthDirection direction)
{
    // The first match wins. The pointer leads into outcome.tests and is good only while that list
    // is unchanged.
    for (const DepthTestRecord& record : outcome.tests) {
        const TestRow* row = rowOf(depthTests(), record.score);
        if (row && row->depth.testToken == testToken && row->depth.direction == direction)
            return &record;
    }
    return nullptr;
}

}  // namespace

std::string depthTableText(const DepthRunOutcome& outcome, bool showMix)
{
    std::vector<DepthDirection> directions{DepthDirection::Read, DepthDirection::Write};
    if (showMix) directions.push_back(DepthDirection::Mix);
    std::string head = padded("", kTestWidth);
    std::string units = padded("Test", kTestWidth);
    for (const DepthDirection direction : directions) {
        std::string name = depthDirectionText(direction);
        if (direction == DepthDirection::Mix)
            name += " (" + std::to_string(outcome.mixReadPercent) + "% read)";
        head += padded("  " + name, kGroupWidth);
        // Three labels right-aligned in 10 columns each, to stand over the cells. It is not passed
        // through padded, which would miscount the µ.
        units += "      MB/s      IOPS    p99 µs";
    }
    head.erase(head.find_last_not_of(' ') + 1);
    std::string text = head + "\n" + units + "\n";
    for (const TestRow& row : depthTests()) {
        // The Read row stands for the whole test, even if only its Write or Mix was measured.
        if (row.kind != TestKind::Depth || row.depth.direction != DepthDirection::Read) continue;
        std::string line = padded(std::string(row.depth.test), kTestWidth);
        bool any = false;
        for (const DepthDirection direction : directions) {
            const DepthTestRecord* record = recordOf(outcome, row.depth.testToken, direction);
            any = any || record;
            line += figureCells(record);
        }
        // A test without a record in the shown directions gets no row; one with some of them shows
        // dashes for the rest.
        if (any) text += line + "\n";
    }
    text += "MB/s: 10^6 bytes per second. Engine: " + outcome.engine + ".\n";
    size_t runs = 1;
    bool steady = false;
    for (const DepthTestRecord& record : outcome.tests) {
        // The largest count of runs is named for the whole table, and one steady record is enough
        // for the steady-state note to take the place of the median note.
        runs = std::max(runs, record.runs.size());
        steady = steady || record.steady;
    }
    if (outcome.preconditioned)
        text +=
            "The work file was first written twice in 128 KiB transfers; the drive was not "
            "purged.\n";
    if (steady) {
        text += "Each figure is the average of its test's steady-state window.\n";
    } else if (runs > 1) {
        text += "Each figure is the median of " + std::to_string(runs) + " runs of its test.\n";
    }
    return text + depthIntervalsText(outcome);
}

std::string depthIntervalsText(const DepthRunOutcome& outcome)
{
    std::string text;
    for (const DepthTestRecord& record : outcome.tests) {
        const std::string name = withControlsEscaped(record.name);
        if (record.steady) text += name + ": " + steadyStateText(*record.steady) + "\n";
        const auto interval =
            confidenceInterval95(figureValues(figureRuns(record), &DepthFigures::mbPerSec));
        // An empty settled is not equal to false, so "not settled" appears only for a test that
        // has the value and has it false.
        if (interval)
            text += name + ": " + intervalText(record.figures.mbPerSec, "MB/s", *interval) +
                    (record.settled == false ? ", not settled" : "") + "\n";
    }
    return text;
}

std::string steadyStateText(const SteadyState& steady)
{
    std::string text = steady.reached
                           ? "steady at round " + std::to_string(steady.rounds)
                           : "not steady in " + std::to_string(steady.rounds) + " rounds";
    if (!steady.window) return text;
    const SteadyWindow& w = *steady.window;
    // Turns IOPS into a percentage of the window's average, with 0 in place of a division by zero.
    // For an average of 11000 and a range of 450, 450 * 100 / 11000 gives 4.1%.
    const double scale = w.average != 0 ? 100 / w.average : 0;
    char figures[192];
    // The slope is per round, and 5 rounds have 4 steps between them, so the line's change over
    // the window is the slope times 4: 55 IOPS per round is 220, or +2.0% of 11000.
    std::snprintf(figures, sizeof figures,
                  " (rounds %zu to %zu: %.0f IOPS, range %.1f%%, best-fit line %+.1f%%)",
                  w.lastRound - kSteadyWindowRounds + 1, w.lastRound, w.average,
                  (w.maximum - w.minimum) * scale,
                  w.slopePerRound * (kSteadyWindowRounds - 1) * scale);
    return text + figures;
}

std::string depthResultLine(const DepthTestRecord& record)
{
    const DepthFigures& f = record.figures;
    char figures[160];
    std::snprintf(figures, sizeof figures, " %.1f MB/s %.0f IOPS p99 %.0f µs", f.mbPerSec, f.iops,
                  f.p99LatencyUs);
    std::string line = record.name + figures;
    // A steady test names its round and not the median of its runs, as its figures are the
    // window's average.
    if (record.steady) {
        line += record.steady->reached
                    ? " (steady at round " + std::to_string(record.steady->rounds) + ")"
                    : " (not steady in " + std::to_string(record.steady->rounds) + " rounds)";
    } else if (record.runs.size() > 1) {
        const FigureRange range = rangeOf(record.runs, &DepthFigures::mbPerSec);
        // The buffer can be used again because its first text has already been copied into line.
        std::snprintf(figures, sizeof figures, " (median of %zu runs, %.1f to %.1f MB/s)",
                      record.runs.size(), range.lowest, range.highest);
        line += figures;
    }
    if (record.cache.verdict != CacheVerdict::Bypassed)
        line += std::string(" (cache ") + verdictText(record.cache.verdict) + ": " +
                record.cache.reason + ")";
    // Escapes the finished line, so the record's name and the cache reason are both covered.
    // printText adds the line break after this, outside the escaped text.
    return withControlsEscaped(line);
}

}  // namespace velmora
