// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/fleet_cli.h"

#include <nlohmann/json.hpp>

#include <set>

#include "cli/history_cli.h"
#include "cli/run_support.h"
#include "history/fleet_comparison.h"
#include "history/fleet_text.h"
#include "output/json/interval_json.h"
#include "output/json/json_values.h"
#include "output/json/run_json.h"

namespace velmora {

namespace {

// Decides whether the runs named for a comparison form a fleet, and if so compares them and prints
// the result. The runs are turned into named rows, compareFleet groups and judges them, and one of
// three writers puts out JSON, CSV or text. The JSON writer looks up names by position, so runs,
// rows and fleet.names must stay in the same order. Slow hosts decide the exit code.
std::string hostOf(const RunSummary& run)
{
    // The newline keeps the two parts apart, so that "ab" with "c" and "a" with "bc" stay
    // different hosts.
    return run.hostName + '\n' + run.machineIdHash;
}

// Cuts at the last slash: "results/alpha/depth.json" gives "results/alpha", and a bare
// "depth.json" gives ".".
std::string directoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Each run's row name: its host's, and where two runs share that name, the
// run as it was named on the command line too.
std::vector<FleetRun> fleetRunsOf(const std::vector<LoadedRun>& runs)
{
    // Counting has to finish before naming starts, since the first run of a shared host needs its
    // suffix too. Runs without a host name count together under the empty string.
    std::map<std::string, int> perName;
    for (const LoadedRun& r : runs) ++perName[r.run.summary.hostName];
    std::vector<FleetRun> fleet;
    for (const LoadedRun& r : runs) {
        const std::string& host = r.run.summary.hostName;
        std::string name = host.empty() ? "(unnamed host)" : host;
        if (perName[host] > 1) name += " (" + r.given + ')';
        fleet.push_back(FleetRun{name, r.run.summary, r.latency});
    }
    return fleet;
}

// An absent figure becomes null, which a reader can tell from a measured 0.
Json optionalJson(const std::optional<double>& value)
{
    return value ? Json(*value) : Json();
}

Json fleetJson(const FleetComparison& fleet, const std::vector<LoadedRun>& runs)
{
    Json json = {{"format", kJsonFormat}, {"thresholdPercent", fleet.thresholdPercent}};
    Json list = Json::array();
    for (size_t i = 0; i < runs.size(); ++i) {
        const RunSummary& r = runs[i].run.summary;
        list.push_back({{"name", fleet.names[i]},
                        {"run", runs[i].given},
                        {"startedAt", r.startedAt},
                        {"host", r.hostName},
                        {"machineIdHash", r.machineIdHash},
                        {"comparisonKey", r.comparisonKey}});
    }
    json["runs"] = list;
    Json groups = Json::array();
    for (const FleetGroup& g : fleet.groups) {
        Json names = Json::array();
        // g.runs holds positions in fleet.names, not names.
        for (const size_t i : g.runs) names.push_back(fleet.names[i]);
        Json figures = Json::array();
        for (const FleetFigure& f : g.figures) {
            Json values = Json::array();
            // An absent value still gets a null, so the later ones keep their places.
            for (const auto& v : f.values) values.push_back(optionalJson(v));
            figures.push_back({{"test", f.test},
                               {"name", f.caption},
                               {"figure", f.figure},
                               {"unit", f.unit},
                               {"higherIsBetter", f.higherIsBetter},
                               {"values", values},
                               {"median", f.median},
                               {"minimum", f.minimum},
                               {"maximum", f.maximum},
                               {"spreadPercent", optionalJson(f.spreadPercent)},
                               {"intervals", intervalsJson(f.intervals)},
                               {"significant", significanceJson(f.significant)},
                               {"flagged", f.flagged}});
        }
        Json pooled = Json::array();
        for (const PooledLatency& p : g.pooled)
            pooled.push_back({{"test", p.test},
                              {"name", p.caption},
                              {"runs", p.runs},
                              {"transfers", p.transfers},
                              {"p50LatencyUs", p.p50Us},
                              {"p99LatencyUs", p.p99Us},
                              {"p999LatencyUs", p.p999Us}});
        // The settings are JSON text already; parsing them here nests them as a value instead of a
        // quoted string.
        groups.push_back({{"comparisonKey", g.comparisonKey},
                          {"kind", g.kind},
                          {"settings", Json::parse(g.settings, nullptr, false)},
                          {"storage", g.storage},
                          {"runs", names},
                          {"figures", figures},
                          {"pooledLatency", pooled}});
    }
    json["groups"] = groups;
    json["slowHosts"] = fleet.slowHosts();
    return json;
}

}  // namespace

// Collects the distinct hosts and directories; one kept run among them ends the check with false.
// Two files in results/alpha from one host give one of each and are no fleet, while moving one to
// results/beta gives two directories and makes them one.
bool isFleet(const std::vector<LoadedRun>& runs)
{
    std::set<std::string> hosts;
    std::set<std::string> directories;
    for (const LoadedRun& r : runs) {
        if (!r.fromFile) return false;
        hosts.insert(hostOf(r.run.summary));
        directories.insert(directoryOf(r.given));
    }
    return hosts.size() > 1 || directories.size() > 1;
}

int runFleet(const CliOptions& options, const std::vector<LoadedRun>& runs, CliContext& context)
{
    const FleetComparison fleet = compareFleet(fleetRunsOf(runs), options.thresholdPercent);
    if (options.json) context.out << jsonText(fleetJson(fleet, runs)) << '\n';
    else if (options.csv) context.out << fleetCsv(fleet);
    else context.out << fleetText(fleet);
    // One slow host is enough for kExitRegressed, whichever output format was chosen.
    return finish(context, fleet.slowHosts().empty() ? kExitOk : kExitRegressed);
}

}  // namespace velmora
