// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's JSON output: one object for a run, or for the drive list.

#include <string>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/drive_choices.h"
#include "cli/json_writer.h"
#include "engine/run.h"

namespace velmora {

// The JSON's format, in the "format" key; it grows when a key changes meaning
// or goes away (new keys leave it as it is).
inline constexpr unsigned kJsonFormat = 2;

// Keys: format, drive, sizeMb, sizeText, copySizeBytes, copySizeText, units, selected,
// tested, cancelled, storage (once tested), scores (the eleven, by test
// token), pairs (2k, 32k, 256k, variable: kbPerSec and opsPerMin), tests (per
// test that ran: test, name, passes, bytes, elapsedMs, cacheBypassed, cache)
// and failures (test, path, reason, message; the cache verdicts are in tests
// instead). The README describes every key.
std::string RunJson(const CliOptions& options, const std::string& driveRoot,
                    const RunOutcome& outcome, CliHost& host);

// The "failures" (cache marks left out) and "leftovers" keys with their arrays.
void writeFailuresJson(JsonWriter& json, const std::vector<RunFailure>& failures);
void writeLeftoversJson(JsonWriter& json, const std::vector<Leftover>& leftovers);

// {"format":2,"drives":[{"item":...,"root":...,"default":true,"storage":{...}},...]}
std::string DriveListJson(const DriveChoices& drives, const SystemRoot& root = {});

}  // namespace velmora
