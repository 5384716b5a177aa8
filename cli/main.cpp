// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// velmora-cli: the benchmark without a window.

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "cli/cli_app.h"
#include "cli/sd_bus_inhibitor.h"
#include "engine/platform/stop_signals.h"
#include "engine/platform/tick_source.h"

int main(int argc, char** argv)
{
    // Every stop signal stays caught until the work files are gone; the first
    // one says so at once.
    velmora::StopSignals::install("velmora-cli: stopping: removing the work files…\n");
    velmora::SystemFiles files;
    velmora::SystemTick tick;
    velmora::CliContext context{std::cout, std::cerr, files, tick};
    context.cancel = &velmora::StopSignals::cancelFlag();
    context.cancelExitStatus = velmora::StopSignals::exitStatus;
    context.progress = isatty(STDERR_FILENO) == 1;
    context.listDrives = velmora::SystemDriveChoices;
    if (const char* engine = std::getenv("VELMORA_DEPTH_ENGINE"); engine && std::string(engine) == "threads")
        context.depthEngine = velmora::DepthEngineChoice::Threads;
    velmora::SdBusInhibitor sleepInhibitor;
    context.sleepInhibitor = &sleepInhibitor;
    return velmora::RunCli(std::vector<std::string>(argv + 1, argv + argc), context);
}
