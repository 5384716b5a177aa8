// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/openmetrics_cli.h"

#include <nlohmann/json.hpp>

#include <ctime>

#include "cli/run_support.h"
#include "engine/platform/printable_text.h"
#include "engine/platform/saved_file.h"
#include "output/openmetrics/openmetrics_text.h"

namespace velmora {

// The file is stamped with the time of writing, in whole seconds, not of the run's start.
// `success` comes from the caller, as the JSON alone does not decide it.
void writeOpenMetrics(const CliOptions& options, const std::string& runJsonText, bool success,
                      CliContext& context)
{
    if (options.openMetricsPath.empty()) return;
    // Parsing throws on malformed text, so `runJsonText` has to be a complete JSON document;
    // without --openmetrics it is not parsed at all.
    const Json run = Json::parse(runJsonText);
    const std::string text =
        openMetricsText(run, success, static_cast<int64_t>(std::time(nullptr)));
    if (const std::optional<std::string> why = saveFile(options.openMetricsPath, text)) {
        context.err << kProgramName << ": the metrics were not written to "
                    << withControlsEscaped(options.openMetricsPath) << ": " << *why
                    << " (a file there is left as it was)\n";
    }
}

}  // namespace velmora
