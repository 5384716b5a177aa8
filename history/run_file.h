// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A run's JSON file as --compare reads it, from anywhere (another host's
// fetched result, a pipe): no more than a run's JSON can be, read no
// further, and nested no deeper, so no file can exhaust the memory or the
// stack; then the run it holds, or why it holds none.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/depth/latency_histogram.h"
#include "history/run_summary.h"

namespace velmora {

// A day's sustained write sampled every second is about 12 MB; the storage's
// levels nest a few deep.
inline constexpr size_t kMaxRunFileBytes = size_t{64} << 20;
inline constexpr int kMaxRunJsonDepth = 64;

struct RunFile {
    RunSummary summary;
    std::map<std::string, LatencyHistogram> latency;  // per queue-depth test, where the run kept it
};

// The run in a file's bytes; nullopt with the reason in `error`.
std::optional<RunFile> runFileOf(std::string_view bytes, std::string& error);

// The run in the file at `path` (a pipe or /dev/stdin too); nullopt with the
// reason in `error`, which does not name the file. A result card (PNG) gives
// the run it carries.
std::optional<RunFile> readRunFile(const std::string& path, std::string& error);

}  // namespace velmora
