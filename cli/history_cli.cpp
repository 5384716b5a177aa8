// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/history_cli.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

#include "cli/card_cli.h"
#include "cli/fleet_cli.h"
#include "cli/run_support.h"
#include "engine/platform/printable_text.h"
#include "history/history_text.h"
#include "history/keep_run.h"
#include "history/result_store.h"
#include "history/run_comparison.h"
#include "history/run_file.h"
#include "output/json/interval_json.h"
#include "output/json/json_values.h"
#include "output/json/run_json.h"

namespace velmora {

namespace {

// Notices go to err, so out carries only the listing, report or JSON that was asked for.
void sayNotices(const ResultStore& store, CliContext& context)
{
    for (const std::string& notice : store.notices())
        context.err << kProgramName << ": " << notice << '\n';
}

// A figure without an interval still has the "interval" member, as null, so a reader finds the
// same names in each entry.
Json figuresJson(const RunSummary& run)
{
    Json figures = Json::array();
    for (const RunFigure& f : run.figures) {
        // nlohmann makes an object of a braced list whose elements are all pairs starting with a
        // string, so this appends one object per figure, not an array of pairs.
        figures.push_back({{"test", f.test},
                           {"name", f.caption},
                           {"figure", f.figure},
                           {"unit", f.unit},
                           {"value", f.value},
                           {"higherIsBetter", f.higherIsBetter},
                           {"verdict", f.verdict},
                           {"interval", f.interval ? intervalJson(*f.interval) : Json()}});
    }
    return figures;
}

// One entry of the --history listing as JSON. It is built from the summary alone; the kept report
// and the run's own full JSON are left to --show, which prints them as kept.
Json runJsonOf(const KeptRun& kept)
{
    const RunSummary& r = kept.summary;
    Json json = {
        {"id", kept.id},
        {"startedAt", r.startedAt},
        {"kind", r.kind},
        {"source", kept.source},
        {"drive", r.drive},
        {"host", {{"name", r.hostName}, {"kernel", r.kernel}, {"machineIdHash", r.machineIdHash}}},
        {"storage", r.storage.description},
        {"model", r.storage.model},
        {"firmware", r.storage.firmware},
        {"scheduler", r.storage.scheduler},
        {"comparisonKey", r.comparisonKey},
        {"stopped", r.stopped},
        {"figures", figuresJson(r)}};
    // The drive is a path, which on Linux may hold bytes that are not UTF-8, so the member goes
    // through setPath and not only through the plain string above.
    setPath(json, "drive", r.drive);
    return json;
}

// A kept report line by line as it was, escaped again: the history is a
// file, and its older runs' reports were written by older builds.
std::string shownReport(const std::string& report)
{
    std::string shown;
    // The report is cut at its newlines so that the escaping sees single lines and the line breaks
    // themselves survive. For "a\nb" the first pass takes "a" and adds the newline, the second
    // starts at 2, takes "b" and adds none. An empty report gives an empty text.
    for (size_t start = 0; start < report.size();) {
        // On a last line without a newline find gives npos, which min brings down to the report's
        // size.
        const size_t end = std::min(report.find('\n', start), report.size());
        shown += withControlsEscaped(std::string_view(report).substr(start, end - start));
        // A newline is added only where one was found, so a report comes out with or without a
        // final newline just as it was kept.
        if (end < report.size()) shown += '\n';
        start = end + 1;
    }
    return shown;
}

// --drive's directory as the runs name it, or every run without --drive.
std::string driveFilter(const CliOptions& options, CliContext& context)
{
    return options.drive ? chooseDriveRoot(options, context).root : std::string();
}

// A run named on the command line: a kept run's id ("12" or "#12") or a JSON
// file. A file that holds no run is a usage error, a missing kept run not.
std::optional<LoadedRun> loadRun(const std::string& name,
                                 const std::function<ResultStore&()>& history, std::string& error,
                                 int& status)
{
    // The id is tried before the file, so a JSON file named "12" in the current directory is not
    // looked at: "12" means the kept run. Only this branch calls history(), which lets a caller
    // open the store as late as the first kept run named.
    if (const std::optional<int64_t> id = parseRunId(name)) {
        ResultStore& store = history();
        // The label is made from the parsed number, so "12" and "#12" are both shown as "#12".
        if (const std::optional<KeptRun> kept = store.run(*id))
            // A kept run is this host's, compared against a baseline, never
            // in a fleet: its histograms are not needed.
            return LoadedRun{name, false, {"#" + std::to_string(*id), kept->summary}, {}};
        error = "no run #" + std::to_string(*id) + " in the history " + store.path();
        status = kExitFailed;
        return std::nullopt;
    }
    std::string why;
    std::optional<RunFile> file = readRunFile(name, why);
    if (!file) {
        error = name + ": " + why;
        status = kExitUsage;
        return std::nullopt;
    }
    // The label is the file's name without its directories: "/tmp/a.json" is shown as "a.json",
    // and a name without a slash is taken whole.
    const size_t slash = name.rfind('/');
    return LoadedRun{
        name,
        true,
        {slash == std::string::npos ? name : name.substr(slash + 1), std::move(file->summary)},
        std::move(file->latency)};
}

// `c` must have been made from these same `runs` in the same order: its labels and per-run flags
// are read with the index of `runs`.
Json comparisonJson(const Comparison& c, const std::vector<ComparedRun>& runs)
{
    Json json = {{"format", kJsonFormat},
                 {"baseline", c.labels[c.baseline]},
                 {"thresholdPercent", c.thresholdPercent}};
    Json list = Json::array();
    for (size_t i = 0; i < runs.size(); ++i) {
        const RunSummary& r = runs[i].summary;
        // The casts make each flag a JSON true or false whatever element type its vector has.
        // Unknown conditions are null in "conditions".
        list.push_back({{"label", c.labels[i]},
                        {"startedAt", r.startedAt},
                        {"host", r.hostName},
                        {"kind", r.kind},
                        {"storage", r.storage.description},
                        {"comparisonKey", r.comparisonKey},
                        {"stopped", r.stopped},
                        {"otherKey", static_cast<bool>(c.otherKey[i])},
                        {"singleRuns", static_cast<bool>(c.singleRuns[i])},
                        {"conditions", r.conditions.known ? Json(r.conditions.text) : Json()},
                        {"conditionsUnknown", static_cast<bool>(c.conditionsUnknown[i])}});
    }
    json["runs"] = list;
    Json figures = Json::array();
    for (const ComparedFigure& f : c.figures) {
        Json row = {{"test", f.test},
                    {"name", f.caption},
                    {"figure", f.figure},
                    {"unit", f.unit},
                    {"higherIsBetter", f.higherIsBetter}};
        // A missing value becomes null instead of being left out, so later entries keep their
        // places: 10, none, 12 gives three entries with null in the middle.
        auto optionals = [](const std::vector<std::optional<double>>& values) {
            Json list = Json::array();
            for (const auto& v : values) list.push_back(v ? Json(*v) : Json());
            return list;
        };
        row["values"] = optionals(f.values);
        row["changePercent"] = optionals(f.changePercent);
        row["spreadPercent"] = f.spreadPercent ? Json(*f.spreadPercent) : Json();
        row["beyondSpread"] = f.beyondSpread;
        row["intervals"] = intervalsJson(f.intervals);
        row["significant"] = significanceJson(f.significant);
        row["regressed"] = f.regressed;
        figures.push_back(row);
    }
    json["figures"] = figures;
    // The same test decides between kExitRegressed and kExitOk in compareWithFirst, so this member
    // and the exit status agree.
    json["regressed"] = c.anyRegressed();
    return json;
}

// One line for each run with its remarks, then the table of figures, then the legend of the
// table's marks. As in comparisonJson, `c` and `runs` must match index by index.
void printComparison(const Comparison& c, const std::vector<ComparedRun>& runs, std::ostream& out)
{
    for (size_t i = 0; i < runs.size(); ++i) {
        const RunSummary& r = runs[i].summary;
        // The label is escaped before it is padded, so the 12 columns count the text as it is
        // shown.
        out << padded(withControlsEscaped(c.labels[i]), 12) << withControlsEscaped(r.startedAt)
            << "  " << withControlsEscaped(r.hostName) << "  " << r.kind << "  "
            << withControlsEscaped(r.storage.description) << (r.stopped ? "  (stopped)" : "")
            << (i == c.baseline ? "  (baseline)" : "")
            << (c.otherKey[i] ? "  (measured something else)" : "")
            << (c.singleRuns[i] ? "  (single runs: no interval)" : "")
            << (r.conditions.known ? "  " + withControlsEscaped(r.conditions.text) : "")
            << (c.conditionsUnknown[i] ? "  (conditions unknown)" : "") << '\n';
    }
    out << '\n' << comparisonTableText(c);
    // The legend follows the comparison: significance is mentioned, and "s" and "~" are explained,
    // only where there are intervals.
    out << "\n! worse than " << withControlsEscaped(c.labels[c.baseline]) << " by more than "
        << figureText(c.thresholdPercent) << '%'
        << (c.anyIntervals() ? " and, where both have an interval, significantly;\n" : "; ")
        << "* a change larger than the spread of the kept runs measuring the same\n";
    if (c.anyIntervals())
        out << "s significant: the two runs' 95% intervals lie apart; ~ not significant: they "
               "overlap;\nsingle runs: no interval, compared by the threshold alone\n";
}

// The runs against the first, as JSON or text on `out`; the exit status.
int compareWithFirst(const CliOptions& options, const std::vector<ComparedRun>& runs,
                     ResultStore& store, bool asJson, std::ostream& out, CliContext& context)
{
    // The kept runs with the baseline's comparison key give the spread that a change is held
    // against. `runs` must not be empty, since its first entry is the baseline.
    std::vector<RunSummary> repeats;
    for (const KeptRun& kept : store.runsWithKey(runs.front().summary.comparisonKey))
        repeats.push_back(kept.summary);
    const Comparison comparison = compareRuns(runs, 0, options.thresholdPercent, repeats);
    // Refused before anything is written to `out`, so a caller reading JSON gets either a whole
    // comparison or nothing.
    if (comparison.keysDiffer() && !options.acrossKeys) {
        context.err << kProgramName
                    << ": these runs measured different things (kind, settings, drive model, "
                    << "storage or conditions); --across-keys compares them anyway\n";
        // Each run's key and conditions are listed so that the user can see what differs before
        // deciding on --across-keys.
        for (size_t i = 0; i < runs.size(); ++i) {
            const ConditionsSummary& conditions = runs[i].summary.conditions;
            context.err << "  " << withControlsEscaped(comparison.labels[i]) << ": "
                        << withControlsEscaped(runs[i].summary.comparisonKey) << " | "
                        << (conditions.known ? withControlsEscaped(conditions.text)
                                             : std::string("conditions unknown"))
                        << '\n';
        }
        return kExitFailed;
    }
    if (asJson) out << jsonText(comparisonJson(comparison, runs)) << '\n';
    else printComparison(comparison, runs, out);
    // A regression is a status of its own, apart from kExitFailed, so a script can tell a worse
    // figure from a comparison that could not be made.
    return comparison.anyRegressed() ? kExitRegressed : kExitOk;
}

// With no history to read, says why; true then.
bool saidThereIsNoHistory(CliContext& context)
{
    // main leaves the path empty both when the history is disabled and when there is no place for
    // it, so this one test covers both.
    if (!context.historyPath.empty()) return false;
    context.err << kProgramName << ": no history: " << noHistoryReason() << '\n';
    return true;
}

}  // namespace

void keepRun(const CliOptions& options, const std::string& runJsonText, const std::string& report,
             CliContext& context)
{
    // With --no-save nothing is said either, as the user asked for it.
    if (options.noSave) return;
    if (context.historyPath.empty()) {
        // The reason is set only where a history was wanted but has no place. With the history
        // disabled it stays empty, and the run ends without a remark.
        if (!context.historyUnavailable.empty())
            context.err << kProgramName << ": this run was not kept: " << context.historyUnavailable
                        << '\n';
        return;
    }
    // Problems with keeping come back as notices to print. Nothing is returned to the caller,
    // which is how the run's exit status stays untouched.
    for (const std::string& notice :
         keepInHistory(context.historyPath, kFromRunner, runJsonText, report))
        context.err << kProgramName << ": " << notice << '\n';
}

int runHistoryList(const CliOptions& options, CliContext& context)
{
    if (saidThereIsNoHistory(context)) return finish(context, kExitFailed);
    ResultStore store(context.historyPath, HistoryAccess::Read);
    // The runs are read before the notices are printed, so that what the store has to say about
    // the reading can be among them.
    const std::vector<KeptRun> runs = store.runs(driveFilter(options, context));
    sayNotices(store, context);
    if (options.json) {
        Json list = Json::array();
        for (const KeptRun& run : runs) list.push_back(runJsonOf(run));
        context.out << jsonText(Json{{"format", kJsonFormat}, {"runs", list}}) << '\n';
    } else {
        for (const KeptRun& run : runs) {
            const RunSummary& r = run.summary;
            // Two lines for each run: id, start, kind, drive and storage, then the headline
            // figures and cache verdicts indented below. The id is padded with its "#", so "#12"
            // is followed by three blanks.
            context.out << padded('#' + std::to_string(run.id), 6)
                        << withControlsEscaped(r.startedAt) << "  "
                        << padded(withControlsEscaped(r.kind), 10) << withControlsEscaped(r.drive)
                        << "  " << withControlsEscaped(r.storage.description)
                        << (r.stopped ? "  (stopped)" : "") << '\n'
                        << "      " << headlineText(r) << "  ("
                        << withControlsEscaped(cacheVerdictsText(r)) << ")\n";
        }
        // Said on err, so that out stays empty when there is nothing to list.
        if (runs.empty())
            context.err << kProgramName << ": no runs kept in " << store.path() << '\n';
    }
    // An empty history is a success; only a store that could not be used fails the command.
    return finish(context, store.isUsable() ? kExitOk : kExitFailed);
}

int runShow(const CliOptions& options, CliContext& context)
{
    if (saidThereIsNoHistory(context)) return finish(context, kExitFailed);
    ResultStore store(context.historyPath, HistoryAccess::Read);
    const std::optional<KeptRun> run = store.run(options.showId);
    sayNotices(store, context);
    if (!run) {
        context.err << kProgramName << ": no run #" << options.showId << " in the history "
                    << store.path() << '\n';
        return finish(context, kExitFailed);
    }
    // The JSON is the text kept with the run, not one rebuilt from the summary. The report goes
    // through shownReport before it reaches the terminal.
    context.out << (options.json ? run->json + '\n' : shownReport(run->report));
    // The card is made from the kept JSON as well. The command has succeeded up to here, so
    // writeCard starts from kExitOk and what it returns is the exit status.
    return finish(context, writeCard(options, run->json, kExitOk, context));
}

int runCompare(const CliOptions& options, CliContext& context)
{
    // Opened only where a kept run is named or a baseline's repeats are
    // looked for: a fleet of JSON files needs no history on the machine.
    std::optional<ResultStore> store;
    // Opens the store on the first call and hands out the same one afterwards, so several kept
    // runs share one opening. It refers to the local `store` and must not outlive this function.
    const std::function<ResultStore&()> history = [&store, &context]() -> ResultStore& {
        if (!store) store.emplace(context.historyPath, HistoryAccess::Read);
        return *store;
    };
    std::vector<std::string> names = options.compare;
    // compareWithFirst takes the first run as the baseline, so --baseline goes in front: baseline
    // A with B and C gives A, B, C. Without it the first name of --compare is the baseline.
    if (options.baseline) names.insert(names.begin(), *options.baseline);
    std::vector<LoadedRun> loaded;
    for (const std::string& name : names) {
        std::string error;
        int status = kExitFailed;
        std::optional<LoadedRun> run = loadRun(name, history, error, status);
        if (!run) {
            // The first run that cannot be loaded ends the command. The store may not have been
            // opened by then, if only files were named so far.
            if (store) sayNotices(*store, context);
            context.err << kProgramName << ": " << withControlsEscaped(error) << '\n';
            return finish(context, status);
        }
        loaded.push_back(std::move(*run));
    }
    // With --baseline the runs are compared one by one against it, even if they come from several
    // hosts.
    const bool fleet = !options.baseline && isFleet(loaded);
    // compareWithFirst needs the store for the repeats, and when only files were named nothing has
    // opened it yet. Without this call *store below would read an empty optional. It comes before
    // sayNotices so that notices from the opening are printed too.
    if (!fleet) history();
    if (store) sayNotices(*store, context);
    if (fleet) return runFleet(options, loaded, context);
    // A fleet has already returned above, so --csv here means runs that do not form one.
    if (options.csv) {
        context.err << kProgramName
                    << ": --csv is for a fleet: runs of more than one host, without --baseline\n";
        return finish(context, kExitUsage);
    }
    std::vector<ComparedRun> runs;
    runs.reserve(loaded.size());
    // The summaries are moved out only now, because isFleet and runFleet need `loaded` whole.
    for (LoadedRun& run : loaded) runs.push_back(std::move(run.run));
    return finish(context,
                  compareWithFirst(options, runs, *store, options.json, context.out, context));
}

int compareWithBaseline(const CliOptions& options, const std::string& runJsonText, int status,
                        CliContext& context)
{
    if (!options.baseline) return status;
    // A run that did not test has nothing to compare; its status says so.
    std::optional<RunSummary> summary = summarizeRun(Json::parse(runJsonText), nullptr);
    // The earlier status is passed on unchanged, and neither the store nor the baseline is opened.
    if (!summary) return status;
    // Opened even when the baseline is a file, since compareWithFirst looks here for its repeats.
    ResultStore store(context.historyPath, HistoryAccess::Read);
    std::string error;
    // loadRun's own status is dropped: `compared` stays kExitFailed for an unreadable baseline,
    // also for a bad file, which is a usage error in --compare.
    int unread = kExitFailed;
    std::optional<LoadedRun> baseline = loadRun(
        *options.baseline, [&store]() -> ResultStore& { return store; }, error, unread);
    sayNotices(store, context);
    int compared = kExitFailed;
    if (baseline) {
        const std::vector<ComparedRun> runs{std::move(baseline->run),
                                            {"this run", std::move(*summary)}};
        // Text on err even with --json, since out belongs to the run's own output.
        compared = compareWithFirst(options, runs, store, false, context.err, context);
    } else {
        context.err << kProgramName << ": " << withControlsEscaped(error) << '\n';
    }
    // A failed run outranks the comparison: status 0 with a regression gives 3, but status 1 with
    // a regression stays 1.
    return status == kExitOk ? compared : status;
}

}  // namespace velmora
