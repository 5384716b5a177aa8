// velmora-cli: the benchmark without a window.

#include <unistd.h>

#include <iostream>

#include "cli/cli_app.h"
#include "engine/stop_signals.h"

int main(int argc, char** argv)
{
    // A second signal of the same kind takes its default action.
    velmora::StopSignals::install(velmora::StopSignals::Repeat::DefaultAction);
    velmora::SystemFiles files;
    velmora::SystemTick tick;
    velmora::CliContext context{std::cout, std::cerr, files, tick};
    context.cancel = &velmora::StopSignals::cancelFlag();
    context.cancelExitStatus = velmora::StopSignals::exitStatus;
    context.progress = isatty(STDERR_FILENO) == 1;
    context.listDrives = velmora::SystemDriveChoices;
    return velmora::RunCli(std::vector<std::string>(argv + 1, argv + argc), context);
}
