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
    return !end.hasErrors();
}

}  // namespace

void writeFailuresJson(JsonWriter& json, const std::vector<RunFailure>& failures)
{
    json.key("failures").beginArray();
    for (const RunFailure& failure : failures) {
        if (failure.cacheNotBypassed) continue;
        json.beginObject();
        json.key("test").string(failure.test);
        json.pathMember("path", failure.path);
        json.key("reason").string(failure.reason);
        json.key("message").string(failure.message);
        json.endObject();
    }
    json.endArray();
}

void writeLeftoversJson(JsonWriter& json, const char* key, const std::vector<Leftover>& leftovers)
{
    json.key(key).beginArray();
    for (const Leftover& leftover : leftovers) {
        json.beginObject();
        json.pathMember("path", leftover.path);
        json.key("files").unsignedNumber(leftover.files);
        json.key("bytes").unsignedNumber(leftover.bytes);
        json.endObject();
    }
    json.endArray();
}

std::string runJson(const std::string& driveRoot, const RunEnd& end, const RunPrinter& printer)
{
    JsonWriter json;
    json.beginObject();
    json.key("format").unsignedNumber(kJsonFormat);
    if (const char* profile = printer.profile()) json.key("profile").string(profile);
    json.pathMember("drive", driveRoot);
    printer.writeRequest(json);
    json.key("tested").boolean(end.tested);
    json.key("cancelled").boolean(end.cancelled);
    printer.writeFacts(json);
    if (end.tested) writeStorageJson(json.key("storage"), end.storage);
    printer.writeRecords(json);
    writeFailuresJson(json, end.failures);
    writeLeftoversJson(json, "leftovers", end.leftovers);
    json.endObject();
    return json.text();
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
    if (options.json) {
        context.out << runJson(driveRoot, end, printer) << '\n';
    } else if (end.tested) {
        printer.printText(context);
    }
    printLeftovers(end.leftovers, end.driveRoot, context);
    return finish(context, complete ? kExitOk : kExitFailed);
}

}  // namespace velmora
