// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/run_summary.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "history/run_limits.h"

namespace velmora {

namespace {

using Json = nlohmann::ordered_json;

std::string textOf(const Json& object, const char* key)
{
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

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
    const Json& chain = storage.is_object() && storage.contains("chain") ? storage["chain"] : empty;
    const Json& under = storage.is_object() && storage.contains("under") ? storage["under"] : empty;
    for (const Json& device : chain) {
        shape += ' ' + textOf(device, "kind");
        if (textOf(device, "kind") != "disk") continue;
        appendDistinct(identity.model, textOf(device, "model"));
        appendDistinct(identity.transport, textOf(device, "transport"));
        appendDistinct(identity.firmware, textOf(device, "firmware"));
        appendDistinct(identity.scheduler, textOf(device, "scheduler"));
        if (device.contains("link") && device["link"].is_object())
            appendDistinct(identity.link, textOf(device["link"], "name"));
    }
    for (const Json& below : under) shape += " (" + shapeOf(below, identity) + ")";
    return shape;
}

StorageIdentity storageOf(const Json& storage)
{
    StorageIdentity identity;
    identity.fsType = textOf(storage, "fsType");
    identity.mountOptions = textOf(storage, "mountOptions");
    identity.description = textOf(storage, "description");
    identity.shape = shapeOf(storage, identity);
    return identity;
}

// The members of `run` that say what a kind measured, in a fixed order.
std::string settingsOf(const Json& run, const std::string& kind)
{
    static const std::vector<const char*> classic{"sizeMb", "copySizeBytes"};
    static const std::vector<const char*> depth{"sizeMb", "seconds", "warmupSeconds",
                                                "mixReadPercent"};
    static const std::vector<const char*> sustained{"targetBytes", "maxSeconds", "intervalMs",
                                                    "readBack"};
    const auto& keys = kind == "depth" ? depth : kind == "sustained" ? sustained : classic;
    Json settings = Json::object();
    for (const char* key : keys) settings[key] = run.contains(key) ? run[key] : Json();
    return settings.dump();
}

void addFigure(RunSummary& summary, const RunFigure& base, const Json& object, const char* key,
               const char* unit, const char* label, bool higherIsBetter = true)
{
    const std::optional<double> value = numberOf(object, key);
    if (!value) return;
    RunFigure figure = base;
    figure.figure = key;
    figure.unit = unit;
    figure.label = label;
    figure.value = *value;
    figure.higherIsBetter = higherIsBetter;
    summary.figures.push_back(figure);
}

RunFigure testBase(const Json& test, const std::string& token)
{
    RunFigure base;
    base.test = token;
    base.caption = textOf(test, "name");
    if (test.contains("cache")) base.verdict = textOf(test["cache"], "verdict");
    return base;
}

void classicFigures(const Json& run, RunSummary& summary)
{
    const Json& pairs = run.contains("pairs") ? run["pairs"] : Json::object();
    const Json& scores = run.contains("scores") ? run["scores"] : Json::object();
    for (const Json& test : run["tests"]) {
        const std::string token = textOf(test, "test");
        const RunFigure base = testBase(test, token);
        if (pairs.contains(token)) {
            addFigure(summary, base, pairs[token], "kbPerSec", "KB/s", "KB/s");
            addFigure(summary, base, pairs[token], "opsPerMin", "ops/min", "ops/min");
        } else if (scores.contains(token) && scores[token].is_number()) {
            addFigure(summary, base, Json{{"kbPerSec", scores[token]}}, "kbPerSec", "KB/s", "KB/s");
        }
    }
}

void depthFigures(const Json& run, RunSummary& summary)
{
    for (const Json& test : run["tests"]) {
        const RunFigure base = testBase(test, textOf(test, "test"));
        addFigure(summary, base, test, "mbPerSec", "MB/s", "MB/s");
        addFigure(summary, base, test, "iops", "IOPS", "IOPS");
        addFigure(summary, base, test, "p50LatencyUs", "µs", "p50 µs", false);
        addFigure(summary, base, test, "p99LatencyUs", "µs", "p99 µs", false);
    }
}

void sustainedFigures(const Json& run, RunSummary& summary)
{
    RunFigure base = testBase(run, "sustained");
    base.caption = "Sustained write";
    addFigure(summary, base, run, "inCacheMbPerSec", "MB/s", "MB/s in the cache");
    addFigure(summary, base, run, "afterCacheMbPerSec", "MB/s", "MB/s after the cache");
    addFigure(summary, base, run, "slowestPercentMbPerSec", "MB/s", "MB/s slowest 1%");
    addFigure(summary, base, run, "cacheBytes", "bytes", "bytes of cache");
}

}  // namespace

std::optional<RunSummary> summarizeRun(const Json& run, std::string* error)
{
    auto fail = [error](const std::string& why) -> std::optional<RunSummary> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!run.is_object() || !run.contains("format") || !run.contains("drive") ||
        !run.contains("tested"))
        return fail("not a run of velmora-cli --json");
    if (!run["tested"].is_boolean() || !run["tested"].get<bool>())
        return fail("the run did not test");
    RunSummary summary;
    summary.kind = run.contains("profile") ? textOf(run, "profile") : "classic";
    if (summary.kind != "classic" && summary.kind != "depth" && summary.kind != "sustained")
        return fail("a run of an unknown kind \"" + summary.kind + "\"");
    if (summary.kind != "sustained" && !(run.contains("tests") && run["tests"].is_array()))
        return fail("the run has no tests");
    summary.startedAt = textOf(run, "startedAt");
    if (run.contains("host")) {
        summary.hostName = textOf(run["host"], "name");
        summary.kernel = textOf(run["host"], "kernel");
        summary.machineIdHash = textOf(run["host"], "machineIdHash");
    }
    summary.drive = textOf(run, "drive");
    summary.settings = settingsOf(run, summary.kind);
    summary.storage = storageOf(run.contains("storage") ? run["storage"] : Json::object());
    summary.comparisonKey = summary.kind + ' ' + summary.settings + " | " + summary.storage.model +
                            " | " + summary.storage.shape;
    summary.conditions = conditionsOfRun(run);
    if (summary.kind == "classic") classicFigures(run, summary);
    if (summary.kind == "depth") depthFigures(run, summary);
    if (summary.kind == "sustained") sustainedFigures(run, summary);
    for (const RunFigure& f : summary.figures)
        if (const std::optional<std::string> wrong = implausibleFigure(f)) return fail(*wrong);
    return summary;
}

const RunFigure* findFigure(const RunSummary& run, const std::string& test,
                            const std::string& figure)
{
    for (const RunFigure& f : run.figures)
        if (f.test == test && f.figure == figure) return &f;
    return nullptr;
}

std::vector<FigureName> figureNamesOf(const std::vector<const RunSummary*>& runs)
{
    std::vector<FigureName> names;
    for (const RunSummary* run : runs) {
        for (const RunFigure& f : run->figures) {
            const bool known =
                std::any_of(names.begin(), names.end(), [&f](const FigureName& name) {
                    return name.test == f.test && name.figure == f.figure;
                });
            if (!known) names.push_back(f);
        }
    }
    return names;
}

}  // namespace velmora
