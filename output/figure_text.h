// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A figure as the runner's texts write it, and a repeated test's figure with
// its interval, the same in the report, the tables and the history.

#include <string>
#include <string_view>

#include "engine/run/confidence_interval.h"

namespace velmora {

// "123456", "512.3", "0.87".
std::string figureText(double value);
// "1812 MB/s, 95% between 1790 and 1835 over 5 runs".
std::string intervalText(double figure, std::string_view unit, const ConfidenceInterval& interval);

}  // namespace velmora
