// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/run_card.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/platform/joined_text.h"
#include "engine/platform/printable_text.h"
#include "history/history_text.h"
#include "history/run_summary.h"
#include "kinds/kind_registry.h"
#include "output/drive_text.h"
#include "output/figure_text.h"
#include "output/json/health_json.h"
#include "output/version.h"

namespace velmora {

namespace {

// Turns a run's JSON into a result card. resultCardOf gets the run's summary first and stops there
// if there is none; from the summary figureTable lays out the figures, and from the raw JSON
// driveFactsOf gathers the facts. The facts have a fixed order: the verdict in words where there
// is one, the drive's lines, storage, links, cache verdicts, conditions. Members that are missing
// or of the wrong type read as empty text through textAt, so that an incomplete run still gets a
// card.
std::string textAt(const Json& object, const char* key)
{
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "PCIe 3.0 x4, 8.0 GT/s: up to 3938 MB/s" for each link under the file
// system, in the storage's order.
void collectLinks(const Json& storage, std::vector<std::string>& links)
{
    // Entries of "under" come back here unchecked, so this also stops the recursion at one that is
    // no object.
    if (!storage.is_object()) return;
    // This level's own devices come before the storages below it, which are walked depth first.
    for (const char* level : {"chain", "under"}) {
        const auto list = storage.find(level);
        if (list == storage.end() || !list->is_array()) continue;
        for (const Json& item : *list) {
            if (std::string_view(level) == "under") {
                collectLinks(item, links);
                continue;
            }
            // The end iterator is a mere placeholder for an item that is no object; the next line
            // tests is_object() first and never compares it.
            const auto link = item.is_object() ? item.find("link") : item.end();
            if (!item.is_object() || link == item.end() || !link->is_object()) continue;
            std::string text = joined({textAt(*link, "name"), textAt(*link, "rate")}, ", ");
            // A ceiling that is absent, zero or negative leaves just the name and rate. Megabytes
            // are decimal here: 3938000000 bytes a second reads "up to 3938 MB/s".
            const auto ceiling = link->find("ceilingBytesPerSec");
            if (ceiling != link->end() && ceiling->is_number() && ceiling->get<double>() > 0)
                text += ": up to " + std::to_string(std::lround(ceiling->get<double>() / 1e6)) +
                        " MB/s";
            const std::string device = textAt(item, "name");
            if (!text.empty() && std::find(links.begin(), links.end(), text) == links.end())
                links.push_back(device.empty() ? text : device + ": " + text);
        }
    }
}

// The figures' columns beside the test's and the verdict's that a card's width holds.
constexpr size_t kMostFigureColumns = 5;

// A count of whole things (sectors, bytes) as a whole number with its
// thousands marked, every other figure as the comparisons show it.
std::string cardFigureText(const RunFigure& figure)
{
    if (figure.unit != "sectors" && figure.unit != "bytes") return figureText(figure.value);
    std::string text = std::to_string(std::llround(figure.value));
    // Skips the minus sign, so that "-123" does not become "-,123".
    const size_t digitsFrom = text.front() == '-' ? 1 : 0;
    // Works from the right, so an inserted comma never shifts the places still to come: "1234567"
    // becomes "1234,567", then "1,234,567".
    for (size_t at = text.size(); at > digitsFrom + 3; at -= 3) text.insert(at - 3, 1, ',');
    return text;
}

// A column per figure, a row per test, the cache verdict last.
void figureTable(const RunSummary& run, ResultCard& card)
{
    // Each pair of test and figure once, in the order the run holds them; the columns and rows
    // below take their order from it.
    const std::vector<FigureName> names = figureNamesOf({&run});
    std::vector<std::string> labels;
    std::vector<std::string> tests;
    for (const FigureName& name : names) {
        // Columns go by label, so figures of different tests with the same label share one. A
        // figure without a label is headed by its unit.
        const std::string label = name.label.empty() ? name.unit : name.label;
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
        if (std::find(tests.begin(), tests.end(), name.test) == tests.end())
            tests.push_back(name.test);
    }
    // One test with more figures than columns fit: a row per figure.
    if (tests.size() == 1 && labels.size() > kMostFigureColumns) {
        // front() is valid here: one test in the list means the run has at least one figure.
        card.headings = {"Figure", withControlsEscaped(run.figures.front().caption)};
        for (const RunFigure& f : run.figures)
            card.rows.push_back({withControlsEscaped(f.label.empty() ? f.unit : f.label),
                                 cardFigureText(f)});
        card.rows.push_back({"Cache", withControlsEscaped(run.figures.front().verdict)});
        return;
    }
    // The layout the rows below rely on: the test first, then the labels, the cache verdict last.
    // Three labels make five columns, with the figures in columns 1 to 3.
    card.headings = {"Test"};
    card.headings.insert(card.headings.end(), labels.begin(), labels.end());
    card.headings.push_back("Cache");
    for (const std::string& test : tests) {
        // As wide as the headings from the start, so a figure this test lacks leaves an empty cell
        // and the others stay in their columns.
        std::vector<std::string> row(card.headings.size());
        for (const RunFigure& f : run.figures) {
            if (f.test != test) continue;
            // Must fall back to the unit just as the labels were collected. A label not found
            // would give column 1 + labels.size(), which is the cache verdict's.
            const std::string label = f.label.empty() ? f.unit : f.label;
            const size_t column =
                1 + static_cast<size_t>(std::find(labels.begin(), labels.end(), label) -
                                        labels.begin());
            row[0] = withControlsEscaped(f.caption.empty() ? f.test : f.caption);
            row[column] = cardFigureText(f);
            row.back() = withControlsEscaped(f.verdict);
        }
        card.rows.push_back(std::move(row));
    }
}

}  // namespace

// Splits the drive's text lines into labelled facts, then adds the storage and its links and moves
// the conditions behind them.
std::vector<CardFact> driveFactsOf(const Json& run)
{
    RunEnd end;
    readDriveFacts(run, end);
    std::vector<CardFact> facts;
    for (const std::string& line : driveFactLines(end)) {
        // Splits at the first ": " only, so later colons stay in the value. A line without one
        // becomes a label with an empty value.
        const size_t colon = line.find(": ");
        CardFact fact{line.substr(0, colon),
                      colon == std::string::npos ? "" : line.substr(colon + 2)};
        fact.warning = fact.label == "warnings";
        facts.push_back(std::move(fact));
    }
    // The conditions last, after the storage they were met on.
    const auto conditions = std::find_if(facts.begin(), facts.end(),
                                         [](const CardFact& f) { return f.label == "conditions"; });
    // Copied before the erase, which would destroy them. Whatever follows the conditions moves
    // along with them; without conditions the range is empty and both steps do nothing.
    std::vector<CardFact> after(conditions, facts.end());
    facts.erase(conditions, facts.end());
    // value() throws on JSON that is no object, hence the check. A null storage then gives an
    // empty description and no links.
    const Json storage = run.is_object() ? run.value("storage", Json()) : Json();
    facts.push_back({"storage", withControlsEscaped(textAt(storage, "description"))});
    std::vector<std::string> links;
    collectLinks(storage, links);
    for (const std::string& link : links) facts.push_back({"link", withControlsEscaped(link)});
    facts.insert(facts.end(), after.begin(), after.end());
    return facts;
}

std::optional<ResultCard> resultCardOf(const Json& run, const RunKind*& kind, std::string& error)
{
    // The summary also proves that `run` is an object, which the run.find calls below need. On
    // failure `kind` is left as it was.
    const std::optional<RunSummary> summary = summarizeRun(run, &error);
    if (!summary) return std::nullopt;
    kind = findKind(summary->kind);
    ResultCard card;
    // Falls back to the kind's own name where the registry finds no entry, so `kind` may be null
    // for the caller even when a card is returned.
    const std::string caption = kind ? std::string(kind->caption) : summary->kind;
    card.title = withControlsEscaped(caption + " on " + summary->drive);
    card.subtitle =
        withControlsEscaped(joined({summary->startedAt, summary->hostName}, " \u00b7 ")) +
        " \u00b7 " + kProgramTitle + ' ' + kVersionText;
    figureTable(*summary, card);
    card.facts = driveFactsOf(run);
    // Searched for again in the finished list, to put the cache verdicts just before the
    // conditions, or at the end where there are none.
    const auto conditions = std::find_if(card.facts.begin(), card.facts.end(),
                                         [](const CardFact& f) { return f.label == "conditions"; });
    card.facts.insert(conditions,
                      {"cache verdicts", withControlsEscaped(cacheVerdictsText(*summary))});
    // A kind that judges the drive (the capacity check) says so in words first.
    if (const auto verdict = run.find("verdictText");
        verdict != run.end() && verdict->is_string() && !verdict->get<std::string>().empty()) {
        const auto word = run.find("verdict");
        // Only the exact word "genuine" counts as sound; any other value, or a missing one, flags
        // the fact.
        const bool sound = word != run.end() && word->is_string() && *word == "genuine";
        card.facts.insert(card.facts.begin(),
                          {"verdict", withControlsEscaped(verdict->get<std::string>()), !sound});
    }
    return card;
}

}  // namespace velmora
