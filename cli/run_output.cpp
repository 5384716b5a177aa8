// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/run_output.h"

#include <chrono>
#include <ctime>
#include <sstream>

#include "cli/history_cli.h"
#include "cli/run_support.h"
#include "cli/storage_json.h"
#include "history/host_identity.h"

namespace velmora {

namespace {

void printErrors(const RunEnd& end, CliContext& context)
{
    for (const RunFailure& failure : end.failures) {
        if (!failure.cacheNotBypassed) context.err << kProgramName << ": " << failure.message << '\n';
    }
}

// Whether every selected test ran without error; tells why not on err.
bool everyTestRan(const RunEnd& end, const RunPrinter& printer, CliContext& context)
{
    if (!end.tested) {
        if (end.failures.empty()) context.err << kProgramName << ": the run could not start\n";
        return false;
    }
    const size_t selected = printer.testsSelected();
    if (printer.testsRecorded() < selected) {
        context.err << kProgramName << ": " << printer.testsRecorded() << " of " << selected
                    << " selected tests ran\n";
        return false;
    }
    return !end.hasErrors();
}

// The kind's text as it shows it, its result lines on err where they are shown.
std::string reportText(const RunPrinter& printer, const CliContext& context, bool showLines)
{
    std::ostringstream report;
    std::ostringstream hiddenLines;
    CliContext capture(report, showLines ? context.err : hiddenLines, context.files, context.tick);
    printer.printText(capture);
    return report.str();
}

// ISO 8601 in UTC to the second: "2026-12-17T13:19:08Z".
std::string utcText(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

Json failuresJson(const std::vector<RunFailure>& failures)
{
    Json list = Json::array();
    for (const RunFailure& failure : failures) {
        if (failure.cacheNotBypassed) continue;
        Json item;
        item["test"] = failure.test;
        setPath(item, "path", failure.path);
        item["reason"] = failure.reason;
        item["message"] = failure.message;
        list.push_back(std::move(item));
    }
    return list;
}

Json leftoversJson(const std::vector<Leftover>& leftovers)
{
    Json list = Json::array();
    for (const Leftover& leftover : leftovers) {
        Json item;
        setPath(item, "path", leftover.path);
        item["files"] = leftover.files;
        item["bytes"] = leftover.bytes;
        list.push_back(std::move(item));
    }
    return list;
}

std::string runJson(const std::string& driveRoot, const RunEnd& end, const RunPrinter& printer)
{
    Json run;
    run["format"] = kJsonFormat;
    if (const char* profile = printer.profile()) run["profile"] = profile;
    setPath(run, "drive", driveRoot);
    run["startedAt"] = end.started ? Json(utcText(end.startedAt)) : Json();
    const HostIdentity host = currentHost();
    run["host"] = {{"name", host.name}, {"kernel", host.kernel}, {"machineIdHash", host.machineIdHash}};
    printer.writeRequest(run);
    run["tested"] = end.tested;
    run["cancelled"] = end.cancelled;
    printer.writeFacts(run);
    if (end.tested) run["storage"] = storageJson(end.storage);
    printer.writeRecords(run);
    run["failures"] = failuresJson(end.failures);
    run["leftovers"] = leftoversJson(end.leftovers);
    return jsonText(run);
}

int finishRun(const CliOptions& options, const std::string& driveRoot, const RunEnd& end,
              const RunPrinter& printer, CliContext& context)
{
    printErrors(end, context);
    if (end.cancelled || cancelled(context)) {
        context.err << kProgramName << ": interrupted\n";
        if (options.json) context.out << runJson(driveRoot, end, printer) << '\n';
        return finish(context, cancelledStatus(context));
    }
    const bool complete = everyTestRan(end, printer, context);
    const std::string json = runJson(driveRoot, end, printer);
    const std::string report = end.tested ? reportText(printer, context, !options.json) : std::string();
    context.out << (options.json ? json + '\n' : report);
    printLeftovers(end.leftovers, end.driveRoot, context);
    const int status = finish(context, complete ? kExitOk : kExitFailed);
    keepRun(options, json, report, context);
    return status;
}

}  // namespace velmora
