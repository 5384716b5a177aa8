// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/run_output.h"

#include "cli/run_support.h"
#include "cli/storage_json.h"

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
    return !end.HasErrors();
}

}  // namespace

void writeFailuresJson(JsonWriter& json, const std::vector<RunFailure>& failures)
{
    json.Key("failures").BeginArray();
    for (const RunFailure& failure : failures) {
        if (failure.cacheNotBypassed) continue;
        json.BeginObject();
        json.Key("test").String(failure.test);
        json.PathMember("path", failure.path);
        json.Key("reason").String(failure.reason);
        json.Key("message").String(failure.message);
        json.EndObject();
    }
    json.EndArray();
}

void writeLeftoversJson(JsonWriter& json, const char* key, const std::vector<Leftover>& leftovers)
{
    json.Key(key).BeginArray();
    for (const Leftover& leftover : leftovers) {
        json.BeginObject();
        json.PathMember("path", leftover.path);
        json.Key("files").UnsignedNumber(leftover.files);
        json.Key("bytes").UnsignedNumber(leftover.bytes);
        json.EndObject();
    }
    json.EndArray();
}

std::string runJson(const std::string& driveRoot, const RunEnd& end, const RunPrinter& printer)
{
    JsonWriter json;
    json.BeginObject();
    json.Key("format").UnsignedNumber(kJsonFormat);
    if (const char* profile = printer.profile()) json.Key("profile").String(profile);
    json.PathMember("drive", driveRoot);
    printer.writeRequest(json);
    json.Key("tested").Boolean(end.tested);
    json.Key("cancelled").Boolean(end.cancelled);
    printer.writeFacts(json);
    if (end.tested) writeStorageJson(json.Key("storage"), end.storage);
    printer.writeRecords(json);
    writeFailuresJson(json, end.failures);
    writeLeftoversJson(json, "leftovers", end.leftovers);
    json.EndObject();
    return json.Text();
}

int finishRun(const CliOptions& options, const std::string& driveRoot, const RunEnd& end,
              const RunPrinter& printer, CliContext& context)
{
    printErrors(end, context);
    if (end.cancelled || Cancelled(context)) {
        context.err << kProgramName << ": interrupted\n";
        if (options.json) context.out << runJson(driveRoot, end, printer) << '\n';
        return Finish(context, CancelledStatus(context));
    }
    const bool complete = everyTestRan(end, printer, context);
    if (options.json) {
        context.out << runJson(driveRoot, end, printer) << '\n';
    } else if (end.tested) {
        printer.printText(context);
    }
    PrintLeftovers(end.leftovers, end.driveRoot, context);
    return Finish(context, complete ? kExitOk : kExitFailed);
}

}  // namespace velmora
