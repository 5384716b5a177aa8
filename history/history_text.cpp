// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/history_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/platform/joined_text.h"
#include "engine/platform/printable_text.h"

namespace velmora {

namespace {

// Formats figures, changes and whole comparisons as text, padding by characters so that columns
// line up with non-ASCII units. comparisonTableText sizes the first column from the longest name,
// then fills the rows with cells from comparedCellText, which in turn uses changeText.
// headlineText and cacheVerdictsText each condense a single run into one line.
constexpr size_t kFigureColumn = 34;
constexpr size_t kRunColumn = 22;

}  // namespace

size_t columnsOf(const std::string& text)
{
    size_t columns = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "µs" is three bytes,
    // one of them a continuation, so two columns.
    for (const unsigned char c : text) columns += (c & 0xC0) != 0x80;
    return columns;
}

std::string padded(const std::string& text, size_t width)
{
    const size_t columns = columnsOf(text);
    // The comparison also keeps the unsigned subtraction from wrapping round.
    return columns >= width ? text + ' ' : text + std::string(width - columns, ' ');
}

std::string withoutTrailingBlanks(std::string text)
{
    // For a text of blanks alone, find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string changeText(double change)
{
    char text[64];
    // "%+" writes the sign for gains too; snprintf cuts a text too long for the buffer.
    std::snprintf(text, sizeof text, "%+.1f%%", change);
    return text;
}

std::string cacheVerdictsText(const RunSummary& run)
{
    std::vector<std::string> listed;
    for (const RunFigure& f : run.figures) {
        // The linear search keeps the verdicts in order of first appearance; figures without one
        // are passed over.
        if (!f.verdict.empty() &&
            std::find(listed.begin(), listed.end(), f.verdict) == listed.end())
            listed.push_back(f.verdict);
    }
    return joined(listed, ", ");
}

std::string headlineText(const RunSummary& run)
{
    std::string text;
    std::string lastTest;
    int shown = 0;
    for (const RunFigure& f : run.figures) {
        // Compares with the previous test alone, so this relies on a test's figures standing
        // together.
        if (f.test == lastTest || shown == 3) continue;
        lastTest = f.test;
        ++shown;
        if (!text.empty()) text += ", ";
        text += withControlsEscaped(f.caption) + ' ' + figureText(f.value) + ' ' + f.label;
        // An interval of 98 to 102 around 100 gives (102 - 98) / 2 / 100 * 100 = 2 percent. A
        // value of 0 has no relative width and is shown without one.
        if (f.interval && f.value != 0)
            text +=
                " \u00B1" +
                figureText((f.interval->high - f.interval->low) / 2 / std::fabs(f.value) * 100) +
                '%';
    }
    return text;
}

std::string comparedCellText(const ComparedFigure& figure, size_t run)
{
    if (!figure.values[run]) return "-";
    std::string cell = figureText(*figure.values[run]);
    if (figure.changePercent[run]) cell += ' ' + changeText(*figure.changePercent[run]);
    std::string marks;
    if (figure.regressed[run]) marks += '!';
    if (figure.beyondSpread[run]) marks += '*';
    // Three states: no mark without a verdict, "s" for true, "~" for false. A cell with all its
    // marks ends in "!*s" or "!*~".
    if (figure.significant[run]) marks += *figure.significant[run] ? 's' : '~';
    if (!marks.empty()) cell += ' ' + marks;
    return cell;
}

// The figures' column is as wide as its longest name and a blank, at least kFigureColumn.
std::string comparisonTableText(const Comparison& comparison)
{
    // The extra column guarantees a blank after the longest name; measuring the escaped text
    // matches what the rows print.
    size_t figureColumn = kFigureColumn;
    for (const ComparedFigure& f : comparison.figures)
        figureColumn =
            std::max(figureColumn, columnsOf(withControlsEscaped(f.caption) + ' ' + f.label) + 1);
    std::string header = padded("", figureColumn);
    for (const std::string& label : comparison.labels)
        header += padded(withControlsEscaped(label), kRunColumn);
    std::string text = withoutTrailingBlanks(header) + '\n';
    for (const ComparedFigure& f : comparison.figures) {
        std::string row = padded(withControlsEscaped(f.caption) + ' ' + f.label, figureColumn);
        // A cell wider than its column is still followed by a blank, so neighbours stay apart
        // though the row shifts.
        for (size_t i = 0; i < f.values.size(); ++i)
            row += padded(comparedCellText(f, i), kRunColumn);
        text += withoutTrailingBlanks(row) + '\n';
    }
    return text;
}

}  // namespace velmora
