// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/window_history.h"

#include "history/keep_run.h"
#include "history/result_store.h"

namespace velmora {

void keepWindowRun(const std::string& storePath, RunEnd& end, const RunJsonParts& json,
                   const std::string& report)
{
    if (storePath.empty() || !end.tested || end.cancelled) return;
    const std::string text = runJson(end.driveRoot, end, json);
    for (std::string& notice : keepInHistory(storePath, kFromWindow, text, report))
        end.notices.push_back(std::move(notice));
}

}  // namespace velmora
