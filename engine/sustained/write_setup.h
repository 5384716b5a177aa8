// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What a run that writes much of a drive in 1 MiB transfers on the
// queue-depth engine (the sustained write, the capacity check) sets up
// before its first transfer: how much to write, the engine and the buffers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/depth/depth_engine.h"
#include "engine/platform/platform_file.h"
#include "engine/run/run_frame.h"

namespace velmora {

// What to write, as the run's environment asks for it.
struct WriteAmount {
    std::optional<uint64_t> bytes;  // asked for; none: a share of the free space
    uint32_t percentFree = 100;     // of the free space above the reserve
    uint64_t mostBytes = UINT64_MAX;
};

// The bytes to write in whole MiB, or nullopt when the drive has no room
// for them: then the run's failures have the refusal, under test, for "the
// N MB " + purpose ("the 500 MB sustained write").
std::optional<uint64_t> chooseWriteTarget(const RunScope& scope, FileOps& files,
                                          const WriteAmount& amount, const std::string& test,
                                          const std::string& purpose);

// The run's engine (the factory's, where a test gives one) and buffers for
// queueDepth 1 MiB transfers; false when either cannot be had, told as a
// failure of the run.
bool makeEngineAndBuffers(const RunScope& scope, FileOps& files, DepthEngineFactory* factory,
                          DepthEngineChoice choice, uint32_t queueDepth,
                          std::unique_ptr<DepthEngine>* engine, PageBuffer* buffer);

}  // namespace velmora
