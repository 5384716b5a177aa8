// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/window_history.h"

#include "history/keep_run.h"
#include "history/result_store.h"

namespace velmora {

// Gives nothing to keep without a store path or a tested run. The JSON is built here, so
// keepWindowRun() needs neither the run's end nor its parts.
std::optional<WindowRunToKeep> windowRunToKeep(const std::string& storePath, const RunEnd& end,
                                               const RunJsonParts& json, const std::string& report)
{
    if (storePath.empty() || !end.tested) return std::nullopt;
    return WindowRunToKeep{storePath, runJson(end.driveRoot, end, json), report};
}

std::vector<std::string> keepWindowRun(const WindowRunToKeep& run)
{
    // Files the run under kFromWindow and passes on keepInHistory()'s list.
    return keepInHistory(run.storePath, kFromWindow, run.json, run.report);
}

}  // namespace velmora
