// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The headless runner from command line to exit status: parses the options,
// runs the benchmark on the chosen directory and prints the report or JSON.

#include <atomic>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/drive_choices.h"
#include "engine/depth/depth_engine.h"
#include "engine/platform/platform_file.h"
#include "engine/platform/sleep_inhibitor.h"
#include "engine/platform/tick_source.h"
#include "engine/storage/drive_health.h"

namespace velmora {

struct CliContext {
    CliContext(std::ostream& out, std::ostream& err, FileOps& files, TickSource& tick)
        : out(out), err(err), files(files), tick(tick)
    {
    }

    std::ostream& out;
    std::ostream& err;
    FileOps& files;
    TickSource& tick;
    const std::atomic<bool>* cancel = nullptr;
    // The exit status for a cancelled run: 128 + the signal's number.
    std::function<int()> cancelExitStatus;
    bool progress = false;  // show "Random Read (3/8)" lines on err
    std::function<DriveChoices()> listDrives;
    uint32_t copySeconds = 10;
    // The depth profile's engine: io_uring where the kernel allows it, else
    // threads; VELMORA_DEPTH_ENGINE=threads in the environment asks for threads.
    DepthEngineChoice depthEngine = DepthEngineChoice::Automatic;
    SleepInhibitor* sleepInhibitor = nullptr;  // keeps the machine awake during a run
    DriveHealthSource* driveHealth = nullptr;  // reads the drives' health; nullptr: not read
    // Where runs are kept and read back; empty: nowhere (VELMORA_NO_HISTORY=1, no home).
    std::string historyPath;
    // Why runs that should be kept cannot be, where the history has no place:
    // "neither XDG_DATA_HOME nor HOME is set"; empty when they can, or are
    // not to be kept.
    std::string historyUnavailable;
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// args excludes the program name.
int runCli(const std::vector<std::string>& args, CliContext& context);

}  // namespace velmora
