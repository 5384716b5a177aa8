// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/fleet_text.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/platform/printable_text.h"
#include "history/history_text.h"

namespace velmora {

namespace {

// Renders a finished FleetComparison as terminal tables and as CSV. fleetText goes group by group:
// groupText settles the width of the name column and the list of tests, then testBlock lays out
// one table per test, and a legend and the slow hosts close the text. fleetCsv walks the same
// groups but writes one row per present value. Both index the per-run vectors of a figure by
// position in group.runs and reach the host's name through the run index stored there. Names and
// captions are escaped before they are measured or joined, so widths match what is printed.
constexpr size_t kCellColumn = 14;

// One line of a table, its trailing blanks dropped.
std::string line(const std::string& text)
{
    return withoutTrailingBlanks(text) + '\n';
}

// {"sizeMb":16,"seconds":1} as "sizeMb 16, seconds 1"; members without a value left out.
std::string settingsText(const std::string& settings)
{
    // The ordered parser keeps the settings in their written order. Text that is malformed or not
    // an object is returned as it stands.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(settings, nullptr, false);
    if (!json.is_object()) return settings;
    std::string text;
    for (const auto& [key, value] : json.items()) {
        if (value.is_null()) continue;
        if (!text.empty()) text += ", ";
        // dump() would put quotes around a string, so strings are taken out directly.
        text += key + ' ' + (value.is_string() ? value.get<std::string>() : value.dump());
    }
    return text;
}

// Escapes each item while joining, so the separators themselves stay as written.
std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + withControlsEscaped(item);
    return text;
}

// The group's figures of one test, in order.
std::vector<const FleetFigure*> figuresOf(const FleetGroup& group, const std::string& test)
{
    // The pointers refer into group.figures and hold as long as the group is unchanged.
    std::vector<const FleetFigure*> figures;
    for (const FleetFigure& f : group.figures)
        if (f.test == test) figures.push_back(&f);
    return figures;
}

// Needs at least one figure of `test` in the group, since the heading takes its caption from the
// first; groupText passes names found in the group's own figures.
std::string testBlock(const FleetComparison& fleet, const FleetGroup& group,
                      const std::string& test, size_t nameColumn)
{
    const std::vector<const FleetFigure*> figures = figuresOf(group, test);
    std::string header = "  " + padded(withControlsEscaped(figures.front()->caption), nameColumn);
    for (const FleetFigure* f : figures) header += padded(f->label, kCellColumn);
    std::string text = line(header);
    for (size_t j = 0; j < group.runs.size(); ++j) {
        // Rows are indented two blanks deeper than the heading, so their name column is two
        // narrower: 2 + 26 and 4 + 24 both put the first cell at column 28.
        std::string row =
            "    " + padded(withControlsEscaped(fleet.names[group.runs[j]]), nameColumn - 2);
        for (const FleetFigure* f : figures) {
            std::string cell = f->values[j] ? figureText(*f->values[j]) : "-";
            // The two marks exclude each other, because fillFigure never flags a run whose
            // interval holds the median. A run without an interval gets no "~": an empty optional
            // is not equal to false.
            if (f->flagged[j]) cell += " !";
            if (f->significant[j] == false) cell += " ~";
            row += padded(cell, kCellColumn);
        }
        text += line(row);
    }
    std::string median = "    " + padded("median", nameColumn - 2);
    std::string spread = "    " + padded("spread", nameColumn - 2);
    for (const FleetFigure* f : figures) {
        median += padded(figureText(f->median), kCellColumn);
        spread += padded(f->spreadPercent ? figureText(*f->spreadPercent) + '%' : "-", kCellColumn);
    }
    text += line(median) + line(spread);
    // Tests without kept histograms have no entry here, and their block ends with the spread.
    for (const PooledLatency& p : group.pooled) {
        if (p.test != test) continue;
        text += "    all transfers pooled: p50 " + figureText(p.p50Us) + " µs, p99 " +
                figureText(p.p99Us) + " µs, p99.9 " + figureText(p.p999Us) + " µs (" +
                std::to_string(p.transfers) + " transfers of " + std::to_string(p.runs) +
                " runs)\n";
    }
    return text;
}

std::string groupText(const FleetComparison& fleet, const FleetGroup& group)
{
    // The column grows with the longest name. A name of 30 columns makes it 34, of which a row
    // uses 32 after its deeper indent, leaving two blanks before the first cell.
    size_t nameColumn = 26;
    for (const size_t i : group.runs)
        nameColumn = std::max(nameColumn, columnsOf(withControlsEscaped(fleet.names[i])) + 4);
    std::string text = withControlsEscaped(group.kind + ", " + std::to_string(group.runs.size()) +
                                           " run" + (group.runs.size() == 1 ? "" : "s") + ": " +
                                           settingsText(group.settings)) +
                       '\n';
    if (!group.storage.empty()) text += "  " + withControlsEscaped(group.storage) + '\n';
    // Collects each test once in order of first appearance, so its figures form one block even if
    // they are not adjacent.
    std::vector<std::string> tests;
    for (const FleetFigure& f : group.figures)
        if (std::find(tests.begin(), tests.end(), f.test) == tests.end()) tests.push_back(f.test);
    for (const std::string& test : tests) text += testBlock(fleet, group, test, nameColumn);
    return text;
}

// Tells fleetText whether "~" needs explaining; without intervals the mark cannot appear.
bool anyInterval(const FleetComparison& fleet)
{
    for (const FleetGroup& group : fleet.groups)
        for (const FleetFigure& f : group.figures)
            for (const auto& interval : f.intervals)
                if (interval) return true;
    return false;
}

// A CSV field: escaped as a terminal's text is (a CSV file is read on one
// too), quoted where it must be, and a text that a spreadsheet would take for
// a formula or pass over (= + - @ TAB CR first) kept as text.
std::string csvField(const std::string& text)
{
    std::string field = withControlsEscaped(text);
    // The first character is judged on the unescaped text, because escaping may already have
    // replaced a TAB or CR in `field`. The apostrophe goes in before the quotes, so =A,1 becomes
    // "'=A,1" with the quotes outermost.
    if (!text.empty() && std::string("=+-@\t\r").find(text.front()) != std::string::npos)
        field.insert(0, "'");
    if (field.find_first_of(",\"") == std::string::npos) return field;
    std::string quoted = "\"";
    // A quote inside a quoted field is doubled, as CSV readers expect.
    for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

// The shortest text that reads back as the same number.
std::string csvNumber(double value)
{
    // The JSON writer uses a decimal point whatever the locale, so a number cannot bring in a
    // comma that splits the field. A value that is not finite comes out as null.
    return nlohmann::json(value).dump();
}

}  // namespace

std::string fleetText(const FleetComparison& fleet)
{
    std::string text;
    for (const FleetGroup& group : fleet.groups) text += groupText(fleet, group) + '\n';
    text += "! worse than the fleet's median by more than " + figureText(fleet.thresholdPercent) +
            "%; spread: (highest - lowest) / median\n";
    if (anyInterval(fleet))
        text +=
            "~ its runs' 95% interval holds the fleet's median: no significant difference, "
            "never flagged;\nruns without an interval are flagged by the threshold alone\n";
    const std::vector<std::string> slow = fleet.slowHosts();
    text += "Slow hosts: " + (slow.empty() ? std::string("none") : joined(slow)) + '\n';
    return text;
}

std::string fleetCsv(const FleetComparison& fleet)
{
    std::string csv =
        "comparisonKey,kind,storage,test,name,figure,unit,host,value,median,changePercent,"
        "flagged\n";
    for (const FleetGroup& group : fleet.groups) {
        // The first three columns are the same for all rows of a group and are built once.
        const std::string head = csvField(group.comparisonKey) + ',' + csvField(group.kind) + ',' +
                                 csvField(group.storage) + ',';
        for (const FleetFigure& f : group.figures) {
            for (size_t j = 0; j < group.runs.size(); ++j) {
                // A run that lacks the figure gets no row, so an absent value cannot be read as 0.
                if (!f.values[j]) continue;
                const double value = *f.values[j];
                // A value of 90 against a median of 100 gives -10; with a median of 0 the field
                // stays empty.
                const std::string change =
                    f.median != 0 ? csvNumber((value - f.median) / f.median * 100) : "";
                csv += head + csvField(f.test) + ',' + csvField(f.caption) + ',' +
                       csvField(f.figure) + ',' + csvField(f.unit) + ',' +
                       csvField(fleet.names[group.runs[j]]) + ',' + csvNumber(value) + ',' +
                       csvNumber(f.median) + ',' + change + ',' + (f.flagged[j] ? "1" : "0") + '\n';
            }
        }
        for (const PooledLatency& p : group.pooled) {
            for (const auto& [figure, value] :
                 {std::pair{"p50LatencyUs", p.p50Us}, std::pair{"p99LatencyUs", p.p99Us},
                  std::pair{"p999LatencyUs", p.p999Us}}) {
                // The closing commas leave median, changePercent and flagged empty, so the row
                // keeps the header's twelve columns. "(pooled)" stands in the host column.
                csv += head + csvField(p.test) + ',' + csvField(p.caption) + ',' + figure +
                       ",µs,(pooled)," + csvNumber(value) + ",,,\n";
            }
        }
    }
    return csv;
}

}  // namespace velmora
