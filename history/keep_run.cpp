// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/keep_run.h"

#include <nlohmann/json.hpp>

#include "history/result_store.h"

namespace velmora {

// Parses the JSON without exceptions and summarizes it. When no summary comes of it, the reason is
// returned only if "tested" is true; otherwise the list is empty. A summarized run goes to a store
// opened for this call, whose notices are returned.
std::vector<std::string> keepInHistory(const std::string& storePath, const char* source,
                                       const std::string& runJson, const std::string& report)
{
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(runJson, nullptr, false);
    std::string why;
    const std::optional<RunSummary> summary = summarizeRun(json, &why);
    if (!summary) {
        const auto tested = json.is_object() ? json.find("tested") : json.end();
        if (tested == json.end() || *tested != true) return {};
        return {"this run was not kept: " + why};
    }
    ResultStore store(storePath);
    store.keep(*summary, source, report, runJson);
    return store.notices();
}

}  // namespace velmora
