// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The depth profile's JSON: the request, the engine, the seed, the buffer
// memory, every figure of every test, the storage, failures and leftovers.

#include <string>

#include "cli/cli_options.h"
#include "engine/depth_run.h"

namespace velmora {

// Keys: format, profile ("depth"), drive, sizeMb, seconds, warmupSeconds,
// mixReadPercent (null without --mix), selected, tested, cancelled, engine,
// seed, bufferMemory, bufferBytes, storage (once tested), tests (per test that
// ran: test, name, depthTest, direction, blockBytes, pattern, queueDepth,
// threads, transfers, bytes, readTransfers, elapsedMs, mbPerSec, iops,
// meanLatencyUs, p50LatencyUs, p99LatencyUs, p999LatencyUs, maxLatencyUs,
// cacheBypassed, cache), failures and leftovers. The README describes them.
std::string DepthRunJson(const CliOptions& options, uint32_t mask, const std::string& driveRoot,
                         const DepthRunOutcome& outcome);

}  // namespace velmora
