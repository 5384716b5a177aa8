// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/run_output.h"

#include <nlohmann/json.hpp>

#include <sstream>

#include "cli/card_cli.h"
#include "cli/history_cli.h"
#include "cli/openmetrics_cli.h"
#include "cli/run_support.h"
#include "output/drive_text.h"

namespace velmora {

namespace {

// Failures that only mark an unbypassed cache are passed over here, so such a run can print no
// failure line at all.
void printErrors(const RunEnd& end, CliContext& context)
{
    for (const RunFailure& failure : end.failures) {
        if (!failure.cacheNotBypassed)
            context.err << kProgramName << ": " << failure.message << '\n';
    }
}

// Whether every selected test ran without error; tells why not on err.
bool everyTestRan(const RunEnd& end, const KindRun& run, CliContext& context)
{
    // A run that never began has usually had its reason printed by printErrors; the general line
    // is for an empty failure list, so that err is not left silent.
    if (!end.tested) {
        if (end.failures.empty()) context.err << kProgramName << ": the run could not start\n";
        return false;
    }
    const size_t selected = run.testsSelected();
    if (run.testsRecorded() < selected) {
        context.err << kProgramName << ": " << run.testsRecorded() << " of " << selected
                    << " selected tests ran\n";
        return false;
    }
    // Even with the full number of tests recorded, an error during one of them makes the run
    // incomplete.
    return !end.hasErrors();
}

// The kind's text as it shows it, its result lines on err where they are shown.
std::string reportText(const KindRun& run, const CliContext& context, bool showLines)
{
    // The report is collected in a string because it is used twice, on out and in the history. The
    // result lines go straight to err or into a second stream that is dropped.
    std::ostringstream report;
    std::ostringstream hiddenLines;
    run.printText(report, showLines ? context.err : hiddenLines);
    return report.str();
}

}  // namespace

int finishRun(const CliOptions& options, const std::string& driveRoot, KindRun& run,
              CliContext& context)
{
    const RunEnd& end = run.end();
    const RunJsonParts& json = run.json();
    printErrors(end, context);
    // The context is asked as well as the run's end, so a signal that came after the last test
    // still counts as an interruption. This branch returns before any metrics, baseline or card
    // are handled.
    if (end.cancelled || cancelled(context)) {
        context.err << kProgramName << ": interrupted\n";
        const std::string runText = runJson(driveRoot, end, json);
        if (options.json) {
            context.out << runText << '\n';
        } else if (end.tested) {
            run.printStopped(context.out);
        }
        // The status is settled before the history is written, so keeping the run cannot alter it.
        const int status = finish(context, cancelledStatus(context));
        // What it measured before it was stopped is kept, marked so.
        if (end.tested) keepRun(options, runText, reportText(run, context, false), context);
        return status;
    }
    // Called once and its answer kept, since it also writes to err; its complaint comes ahead of
    // the report.
    const bool complete = everyTestRan(end, run, context);
    const std::string runText = runJson(driveRoot, end, json);
    // Empty when nothing was tested, so without --json out then gets nothing. With --json the
    // result lines are held back from err too.
    const std::string report = end.tested ? reportText(run, context, !options.json) : std::string();
    context.out << (options.json ? runText + '\n' : report);
    if (!options.json && end.tested) {
        for (const std::string& line : driveFactLines(end)) context.err << line << '\n';
    }
    printLeftovers(end.leftovers, end.driveRoot, context);
    for (const std::string& notice : end.notices)
        context.err << kProgramName << ": " << notice << '\n';
    const int findings = run.findingsStatus();
    // A finding outranks completeness: a nonzero findings status is used even if every test ran,
    // and with findings at 0 an incomplete run gives kExitFailed. finish may still replace either
    // when out cannot be written.
    const int status = finish(context, findings ? findings : complete ? kExitOk : kExitFailed);
    if (end.tested) keepRun(options, runText, report, context);
    // Metrics get `complete`, not the exit status, so a full run with findings is still passed on
    // as a success.
    writeOpenMetrics(options, runText, complete, context);
    // The comparison runs first, as an argument, and the status it returns is what writeCard
    // starts from.
    return writeCard(options, runText, compareWithBaseline(options, runText, status, context),
                     context);
}

}  // namespace velmora
