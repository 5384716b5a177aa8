// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/kind_cli.h"

#include "cli/run_output.h"
#include "cli/run_support.h"

namespace velmora {

int runKindProfile(const CliOptions& options, CliContext& context)
{
    const DriveChoice drive = chooseDriveRoot(options, context);
    // Progress is passed as a stream or as null, so a null pointer is how a run learns to show
    // none.
    const KindRunContext runContext{context.files,
                                    context.tick,
                                    context.cancel,
                                    context.sleepInhibitor,
                                    context.driveHealth,
                                    options.showSerial,
                                    context.progress ? &context.err : nullptr,
                                    context.depthEngine,
                                    context.copySeconds};
    const std::unique_ptr<KindRun> run = options.kind->makeRun(*options.settings, runContext);
    // The run is made before this check because readyToRun takes its end. finishRun follows in
    // both cases, so a run that did not start still gets its output and status.
    if (readyToRun(drive, context, run->end())) run->run(drive.root);
    const int status = finishRun(options, drive.root, *run, context);
    // Written after the output is finished. An error here turns a success into kExitFailed but
    // leaves an earlier failure's status.
    if (const std::optional<std::string> error = run->writeBeside()) {
        context.err << kProgramName << ": " << *error << '\n';
        return status == kExitOk ? kExitFailed : status;
    }
    return status;
}

}  // namespace velmora
