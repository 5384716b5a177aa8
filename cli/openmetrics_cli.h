// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The runner's --openmetrics: a run's figures in a file for Prometheus'
// node exporter, written whole or not at all.

#include <string>

#include "cli/cli_app.h"
#include "cli/cli_options.h"

namespace velmora {

// Writes the run whose JSON is `runJsonText` to --openmetrics's file, if
// given, in place of what was there; says on err why it could not, leaving
// the file there as it was. Never changes the run's exit status.
void writeOpenMetrics(const CliOptions& options, const std::string& runJsonText, bool success,
                      CliContext& context);

}  // namespace velmora
