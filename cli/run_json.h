#pragma once
// The runner's JSON output: one object for a run, or for the drive list.

#include <string>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/drive_choices.h"
#include "engine/run.h"

namespace velmora {

// Keys: drive, sizeMb, sizeText, copySizeBytes, copySizeText, units, selected,
// tested, cancelled, scores (the eleven, by test token), pairs (2k, 32k, 256k,
// variable: kbPerSec and opsPerMin), tests (per test that ran: test, name,
// passes, bytes, elapsedMs, cacheBypassed) and failures (test, path, reason,
// message; the "cache not bypassed" marks are in tests instead).
std::string RunJson(const CliOptions& options, const std::string& driveRoot,
                    const RunOutcome& outcome, CliHost& host);

// {"drives":[{"item":...,"root":...,"default":true},...]}
std::string DriveListJson(const DriveChoices& drives);

}  // namespace velmora
