// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/card_cli.h"

#include "cli/run_support.h"
#include "engine/platform/printable_text.h"
#include "history/run_card_file.h"

namespace velmora {

// Does nothing without a card path. A failed save can only turn success into failure: a run that
// already ended with, say, 130 keeps 130, so the card never hides how the run itself went.
int writeCard(const CliOptions& options, const std::string& runJsonText, int status,
              CliContext& context)
{
    if (options.cardPath.empty()) return status;
    const std::optional<std::string> why =
        saveRunCard(options.cardPath, runJsonText, CardLook{2, options.cardDark});
    if (!why) return status;
    // The path and the reason are escaped because control characters in either would otherwise
    // reach the terminal.
    context.err << kProgramName << ": the card was not written to "
                << withControlsEscaped(options.cardPath) << ": " << withControlsEscaped(*why)
                << " (a file there is left as it was)\n";
    return status == kExitOk ? kExitFailed : status;
}

}  // namespace velmora
