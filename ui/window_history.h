// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Keeping a window's run in the history once it has ended.

#include <optional>
#include <string>
#include <vector>

#include "engine/run/run_end.h"
#include "output/json/run_json.h"

namespace velmora {

// A window's run as the history keeps it: its JSON and the report the window
// gave of it.
struct WindowRunToKeep {
    std::string storePath;
    std::string json;
    std::string report;
};

// What of a run to keep: a run that tested (a stopped one too, which the
// history marks so), where there is a history (storePath not empty);
// nothing otherwise.
std::optional<WindowRunToKeep> windowRunToKeep(const std::string& storePath, const RunEnd& end,
                                               const RunJsonParts& json, const std::string& report);

// Keeps it, waiting for another writer as long as the history does, so never
// on the window's thread; what could not be kept, for the run's box.
std::vector<std::string> keepWindowRun(const WindowRunToKeep& run);

}  // namespace velmora
