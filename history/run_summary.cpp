// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/run_summary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/platform/base64.h"
#include "history/run_limits.h"
#include "kinds/kind_registry.h"

namespace velmora {

namespace {

using Json = nlohmann::ordered_json;

// Reduces a run's JSON to a RunSummary: its kind, host, drive, storage, conditions, figures and a
// key that says which runs are comparable. summarizeRun checks the run and finds its kind first,
// because the kind's registry entry tells settingsOf which settings join the key and kindFigures
// where the figures are. The small readers return empty for members that are missing or of the
// wrong type, so gaps in the details do not refuse a run. An unknown kind, missing tests or an
// implausible figure does. findFigure and figureNamesOf look things up in finished summaries.
std::string textOf(const Json& object, const char* key)
{
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A path as the runner's JSON holds it: its bytes exactly, from "KEYBytes"
// where the text could not hold them (a path that is not UTF-8).
std::string pathOf(const Json& object, const std::string& key)
{
    // For "drive" this reads "driveBytes" first; bytes that are absent, empty or do not decode
    // fall back to the text.
    const std::optional<std::string> bytes = fromBase64(textOf(object, (key + "Bytes").c_str()));
    return bytes && !bytes->empty() ? *bytes : textOf(object, key.c_str());
}

// Keeps an absent number apart from a real 0, so that a figure the run lacks is left out and not
// shown as zero.
std::optional<double> numberOf(const Json& object, const char* key)
{
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

void appendDistinct(std::string& list, const std::string& item)
{
    if (item.empty()) return;
    // The added plus signs make whole items match: "A" is not found in "A1+B", as "+A1+B+" has no
    // "+A+". Two disks of the same model are thus listed once.
    if (("+" + list + "+").find("+" + item + "+") != std::string::npos) return;
    if (!list.empty()) list += '+';
    list += item;
}

// The levels from the file system down, "ext4 loop (ext4 partition disk)",
// and the bottom disks' model, transport and link.
std::string shapeOf(const Json& storage, StorageIdentity& identity)
{
    std::string shape = textOf(storage, "fsType");
    const Json empty = Json::array();
    // Reading a missing key from const JSON is not allowed, hence contains(). `empty` stands in
    // for it and has to outlive both loops, which use it by reference.
    const Json& chain = storage.is_object() && storage.contains("chain") ? storage["chain"] : empty;
    const Json& under = storage.is_object() && storage.contains("under") ? storage["under"] : empty;
    for (const Json& device : chain) {
        shape += ' ' + textOf(device, "kind");
        // Every device adds its kind to the shape, but only disks add to the identity.
        if (textOf(device, "kind") != "disk") continue;
        appendDistinct(identity.model, textOf(device, "model"));
        appendDistinct(identity.transport, textOf(device, "transport"));
        appendDistinct(identity.firmware, textOf(device, "firmware"));
        appendDistinct(identity.scheduler, textOf(device, "scheduler"));
        if (device.contains("link") && device["link"].is_object())
            appendDistinct(identity.link, textOf(device["link"], "name"));
    }
    // The recursion shares one `identity`, so disks at any depth add to the same lists, while each
    // storage below gets its own brackets in the shape.
    for (const Json& below : under) shape += " (" + shapeOf(below, identity) + ")";
    return shape;
}

StorageIdentity storageOf(const Json& storage)
{
    StorageIdentity identity;
    identity.fsType = textOf(storage, "fsType");
    identity.mountOptions = textOf(storage, "mountOptions");
    identity.description = textOf(storage, "description");
    // Also fills the model, transport, firmware, scheduler and link of `identity`, which is passed
    // by reference.
    identity.shape = shapeOf(storage, identity);
    return identity;
}

// The members of `run` that say what its kind measured: its entry's
// settings that are part of the key, in the entry's order.
std::string settingsOf(const Json& run, const RunKind& kind)
{
    // Runs are matched by this text, so it has to come out the same for the same settings:
    // ordered_json keeps the order of insertion, which is the entry's and not that of the run's
    // JSON.
    Json settings = Json::object();
    for (const KindSetting& setting : kind.settings) {
        if (!setting.inKey) continue;
        const std::string key(setting.jsonKey);
        // A setting the run lacks is written as null, which keeps it distinct from a run that
        // states a value.
        settings[key] = run.contains(key) ? run[key] : Json();
    }
    return settings.dump();
}

// The figure's value for one test: in the test's own object, or under the
// test's name in the run's member the figure names.
std::optional<double> valueOf(const Json& run, const Json& test, const std::string& testName,
                              const KindFigure& figure)
{
    const std::string member(figure.figure);
    if (figure.byTest.empty()) return numberOf(test, member.c_str());
    const std::string holder(figure.byTest);
    if (!run.contains(holder) || !run[holder].is_object() || !run[holder].contains(testName))
        return std::nullopt;
    const Json& entry = run[holder][testName];
    // Under the test's name stands either an object with the figure as a member or, for a `whole`
    // figure, the number itself.
    if (!figure.whole) return numberOf(entry, member.c_str());
    return entry.is_number() ? std::optional<double>(entry.get<double>()) : std::nullopt;
}

// A repeated test's interval of one figure, where its JSON holds one that
// makes sense: "intervals": {"mbPerSec": {"ci95Low", "ci95High", "runs"}}.
std::optional<ConfidenceInterval> intervalOf(const Json& test, const std::string& figure)
{
    if (!test.is_object() || !test.contains("intervals")) return std::nullopt;
    const Json& intervals = test["intervals"];
    if (!intervals.is_object() || !intervals.contains(figure)) return std::nullopt;
    const Json& interval = intervals[figure];
    const std::optional<double> low = numberOf(interval, "ci95Low");
    const std::optional<double> high = numberOf(interval, "ci95High");
    const std::optional<double> runs = numberOf(interval, "runs");
    // An interval that fails here is dropped without refusing the run; the figure then counts as
    // measured once. The bounds on `runs` also keep the cast to uint32_t below in range.
    if (!low || !high || !runs || !std::isfinite(*low) || !std::isfinite(*high) || *low > *high ||
        *runs < 2 || *runs > 1000)
        return std::nullopt;
    return ConfidenceInterval{*low, *high, static_cast<uint32_t>(*runs)};
}

// One test's figures, each the first of its name the kind's entry finds.
void addTestFigures(const Json& run, const Json& test, const RunFigure& base, const RunKind& kind,
                    RunSummary& summary)
{
    // Marks where this test's figures begin, so that a figure of the same name from an earlier
    // test does not suppress this one's.
    const size_t first = summary.figures.size();
    for (const KindFigure& figure : kind.figures) {
        const bool given =
            std::any_of(summary.figures.begin() + static_cast<long>(first), summary.figures.end(),
                        [&figure](const RunFigure& f) { return f.figure == figure.figure; });
        // The entry may list a figure name more than once with different places to look. A place
        // without a value adds nothing, so the next one is tried, and the first that has a value
        // wins.
        if (given) continue;
        const std::optional<double> value = valueOf(run, test, base.test, figure);
        if (!value) continue;
        RunFigure added = base;
        added.figure = figure.figure;
        added.unit = figure.unit;
        added.label = figure.label;
        added.value = *value;
        added.higherIsBetter = figure.higherIsBetter;
        added.interval = intervalOf(test, added.figure);
        summary.figures.push_back(added);
    }
}

// What all figures of one test have in common; addTestFigures copies it and fills in the rest.
// Without a "cache" member the verdict stays empty.
RunFigure testBase(const Json& test, std::string name, std::string caption)
{
    RunFigure base;
    base.test = std::move(name);
    base.caption = std::move(caption);
    if (test.contains("cache")) base.verdict = textOf(test["cache"], "verdict");
    return base;
}

// Each test's figures where the kind's entry says its JSON holds them.
void kindFigures(const Json& run, const RunKind& kind, RunSummary& summary)
{
    const FigurePlace& place = kind.figurePlace;
    // A kind without a list of tests is a single test: the run itself is passed as the test, with
    // the name and caption from the kind's entry.
    if (place.tests.empty()) {
        const RunFigure base =
            testBase(run, std::string(place.testName), std::string(place.testCaption));
        addTestFigures(run, run, base, kind, summary);
        return;
    }
    const std::string testKey(place.testKey);
    const std::string captionKey(place.captionKey);
    // Relies on summarizeRun having checked that this member exists and is an array.
    for (const Json& test : run[std::string(place.tests)]) {
        const RunFigure base =
            testBase(test, textOf(test, testKey.c_str()), textOf(test, captionKey.c_str()));
        addTestFigures(run, test, base, kind, summary);
    }
}

}  // namespace

std::optional<RunSummary> summarizeRun(const Json& run, std::string* error)
{
    auto fail = [error](const std::string& why) -> std::optional<RunSummary> {
        if (error) *error = why;
        return std::nullopt;
    };
    // These three members tell a run from other JSON; is_object() comes first so that the lookups
    // after it have an object to work on.
    if (!run.is_object() || !run.contains("format") || !run.contains("drive") ||
        !run.contains("tested"))
        return fail("not a run of velmora-cli --json");
    if (!run["tested"].is_boolean() || !run["tested"].get<bool>())
        return fail("the run did not test");
    RunSummary summary;
    // A run without "profile" has a kind of its own, while one whose profile is not in the
    // registry is refused.
    const RunKind* kind =
        run.contains("profile") ? findKind(textOf(run, "profile")) : kindWithoutProfile();
    if (!kind) return fail("a run of an unknown kind \"" + textOf(run, "profile") + "\"");
    summary.kind = kind->profile;
    const std::string tests(kind->figurePlace.tests);
    // Has to come before kindFigures, which reads this member without checking it.
    if (!tests.empty() && !(run.contains(tests) && run[tests].is_array()))
        return fail("the run has no tests");
    summary.startedAt = textOf(run, "startedAt");
    // Only a literal true counts; a missing member or one of another type means the run was not
    // stopped.
    summary.stopped = run.contains("cancelled") && run["cancelled"] == true;
    if (run.contains("host")) {
        summary.hostName = textOf(run["host"], "name");
        summary.kernel = textOf(run["host"], "kernel");
        summary.machineIdHash = textOf(run["host"], "machineIdHash");
    }
    summary.drive = pathOf(run, "drive");
    summary.settings = settingsOf(run, *kind);
    summary.storage = storageOf(run.contains("storage") ? run["storage"] : Json::object());
    // Holds the kind, its settings, the disk models and the storage's shape. Firmware, scheduler,
    // transport, link and mount options are not part of it, so runs that differ only in those
    // share a key. The conditions are kept apart too and compared by conditionsDiffer, which can
    // allow for unknown ones.
    summary.comparisonKey = summary.kind + ' ' + summary.settings + " | " + summary.storage.model +
                            " | " + summary.storage.shape;
    summary.conditions = conditionsOfRun(run);
    kindFigures(run, *kind, summary);
    // One implausible figure refuses the whole run, and the reason names that figure.
    for (const RunFigure& f : summary.figures)
        if (const std::optional<std::string> wrong = implausibleFigure(f)) return fail(*wrong);
    return summary;
}

// The pointer leads into run.figures, so it is valid only as long as that run lives and its
// figures are not changed. The first match wins; null means the run lacks the figure.
const RunFigure* findFigure(const RunSummary& run, const std::string& test,
                            const std::string& figure)
{
    for (const RunFigure& f : run.figures)
        if (f.test == test && f.figure == figure) return &f;
    return nullptr;
}

// The order is that of first appearance, so the run passed first decides it; compareRuns uses this
// to put the baseline's figures on top.
std::vector<FigureName> figureNamesOf(const std::vector<const RunSummary*>& runs)
{
    std::vector<FigureName> names;
    for (const RunSummary* run : runs) {
        for (const RunFigure& f : run->figures) {
            const bool known =
                std::any_of(names.begin(), names.end(), [&f](const FigureName& name) {
                    return name.test == f.test && name.figure == f.figure;
                });
            // Keeps only the FigureName part of the figure; the value, interval and verdict of
            // this particular run are left behind.
            if (!known) names.push_back(f);
        }
    }
    return names;
}

}  // namespace velmora
