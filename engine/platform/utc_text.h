// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A moment as text in UTC, as strftime writes it.

#include <chrono>
#include <string>

namespace velmora {

// ISO 8601 to the second unless `format` says otherwise: "2026-12-17T13:19:08Z".
std::string utcText(std::chrono::system_clock::time_point time,
                    const char* format = "%Y-%m-%dT%H:%M:%SZ");

}  // namespace velmora
