// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What the runner prints of every kind of run: the failure lines, the stop,
// the JSON object around the kind's own members or the kind's text, what
// earlier runs left, and the exit status. A kind gives its part through
// RunPrinter.

#include <cstddef>
#include <string>

#include "cli/cli_app.h"
#include "cli/cli_options.h"
#include "cli/json_values.h"
#include "engine/run/run_end.h"

namespace velmora {

inline constexpr unsigned kJsonFormat = 3;

class RunPrinter {
public:
    virtual ~RunPrinter() = default;
    // The JSON's "profile"; nullptr for none (the classic run).
    virtual const char* profile() const { return nullptr; }
    // The kind's JSON members: its request after "drive", what the run
    // measured with after "cancelled", its records after "storage".
    virtual void writeRequest(Json& run) const = 0;
    virtual void writeFacts(Json& /*run*/) const {}
    virtual void writeRecords(Json& run) const = 0;
    // The result lines on err and the table or report on out, after a run that tested.
    virtual void printText(CliContext& context) const = 0;
    virtual size_t testsSelected() const = 0;
    virtual size_t testsRecorded() const = 0;
};

// {"format", ["profile"], "drive", "startedAt", "host", request..., "tested",
// "cancelled", facts..., ["storage"], records..., "failures", "leftovers"}.
std::string runJson(const std::string& driveRoot, const RunEnd& end, const RunPrinter& printer);

// Says how the run on driveRoot ended and gives the exit status: every
// failure on err; a stopped run "interrupted", its JSON with --json and
// 128 + the signal; else the JSON (with --json: also for a drive that could
// not be used) or the kind's text, what earlier runs left, and 0 when every
// selected test ran without error, 1 otherwise.
int finishRun(const CliOptions& options, const std::string& driveRoot, const RunEnd& end,
              const RunPrinter& printer, CliContext& context);

// "failures": the failures but the cache marks, each with its test, path,
// reason and message.
Json failuresJson(const std::vector<RunFailure>& failures);
// The directories, each with its path, files and bytes.
Json leftoversJson(const std::vector<Leftover>& leftovers);

}  // namespace velmora
