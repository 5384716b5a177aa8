// velmora-cli: the benchmark without a window.

#include <unistd.h>

#include <iostream>

#include "cli/cancel_signals.h"
#include "cli/cli_app.h"

int main(int argc, char** argv)
{
    const std::atomic<bool>& cancel = velmora::CancelSignals::Install();
    velmora::SystemFiles files;
    velmora::SystemTick tick;
    velmora::CliContext context{std::cout, std::cerr, files, tick};
    context.cancel = &cancel;
    context.cancelExitStatus = velmora::CancelSignals::ExitStatus;
    context.progress = isatty(STDERR_FILENO) == 1;
    context.listDrives = velmora::SystemDriveChoices;
    return velmora::RunCli(std::vector<std::string>(argv + 1, argv + argc), context);
}
