// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Keeping a window's run in the history once it has ended.

#include <string>

#include "engine/run/run_end.h"
#include "output/json/run_json.h"

namespace velmora {

// Keeps a run that tested and was not stopped, with its JSON and the report
// the window gives of it, in the history at storePath (none when empty);
// what could not be kept goes into the end's notices for the run's box.
void keepWindowRun(const std::string& storePath, RunEnd& end, const RunJsonParts& json,
                   const std::string& report);

}  // namespace velmora
