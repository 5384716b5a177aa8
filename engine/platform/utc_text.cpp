// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/platform/utc_text.h"

#include <ctime>

namespace velmora {

std::string utcText(std::chrono::system_clock::time_point time, const char* format)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    // strftime gives 0 when the text and its terminator do not fit in the 64 bytes; the array's
    // contents are then unspecified.
    if (std::strftime(text, sizeof text, format, &utc) == 0) return {};
    return text;
}

}  // namespace velmora
