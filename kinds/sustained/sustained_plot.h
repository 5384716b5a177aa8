// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's --plot: the sustained write's chart as a picture file.

#include <optional>
#include <string>

#include "engine/sustained/sustained_run.h"

namespace velmora {

// Writes the chart into `path` (SVG for a ".svg" name, else PNG); the
// reason when it cannot.
std::optional<std::string> writeSustainedPlot(const std::string& path,
                                              const SustainedRunOutcome& outcome);

}  // namespace velmora
