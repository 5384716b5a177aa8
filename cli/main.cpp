// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// velmora-cli: the benchmark without a window.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <iostream>
#include <string>

#include "cli/cli_app.h"
#include "cli/health/system_drive_health.h"
#include "cli/sd_bus_inhibitor.h"
#include "engine/platform/stop_signals.h"
#include "engine/platform/tick_source.h"
#include "history/result_store.h"

namespace {

// Whether the descriptor is open.
bool isOpen(int fd)
{
    return fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

}  // namespace

int main(int argc, char** argv)
{
    // With standard output closed, the first file the run opens would take
    // its number and the report or JSON would be written into it: refuse.
    // A closed standard input or error is given /dev/null for the same reason.
    const bool outputClosed = !isOpen(STDOUT_FILENO);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (!isOpen(fd) && open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd)
            return 1;
    }
    if (outputClosed) {
        static const char kMessage[] = "velmora-cli: standard output is closed\n";
        [[maybe_unused]] const ssize_t written =
            write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
        return 1;
    }
    // Every stop signal stays caught until the work files are gone; the first
    // one says so at once.
    velmora::StopSignals::install("velmora-cli: stopping: removing the work files…\n");
    velmora::SystemFiles files;
    velmora::SystemTick tick;
    velmora::CliContext context{std::cout, std::cerr, files, tick};
    context.cancel = &velmora::StopSignals::cancelFlag();
    context.cancelExitStatus = velmora::StopSignals::exitStatus;
    context.progress = isatty(STDERR_FILENO) == 1;
    context.listDrives = velmora::systemDriveChoices;
    // For the test suite only, so no option and in no help: copy tests shorter than their ten
    // seconds, for the tests of what comes around the copies rather than of their length. Such
    // figures do not compare with a real run's.
    if (const char* seconds = std::getenv("VELMORA_TEST_COPY_SECONDS")) {
        const unsigned long shorter = std::strtoul(seconds, nullptr, 10);
        if (shorter >= 1 && shorter < context.copySeconds)
            context.copySeconds = static_cast<uint32_t>(shorter);
    }
    if (const char* engine = std::getenv("VELMORA_DEPTH_ENGINE");
        engine && std::string(engine) == "threads")
        context.depthEngine = velmora::DepthEngineChoice::Threads;
    velmora::SdBusInhibitor sleepInhibitor;
    context.sleepInhibitor = &sleepInhibitor;
    velmora::SystemDriveHealth driveHealth;
    context.driveHealth = &driveHealth;
    if (!velmora::historyDisabled()) {
        context.historyPath = velmora::defaultHistoryPath();
        if (context.historyPath.empty())
            context.historyUnavailable = "neither XDG_DATA_HOME nor HOME is set";
    }
    return velmora::runCli(std::vector<std::string>(argv + 1, argv + argc), context);
}
