// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/platform/page_kind.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace velmora {

std::string pageKindText(const void* pages)
{
    std::ifstream smaps("/proc/self/smaps");
    if (!smaps) return "unknown";
    const auto address = reinterpret_cast<uintptr_t>(pages);
    bool inside = false;
    std::string line;
    while (std::getline(smaps, line)) {
        uintptr_t start = 0;
        uintptr_t end = 0;
        // A mapping's first line: "7f12a0000000-7f12a0800000 rw-p ...".
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " ", &start, &end) == 2) {
            // The end address is exclusive. A field line never gets here: "AnonHugePages:" starts
            // with the hex digit A, but the dash does not follow, so sscanf converts fewer than
            // two numbers.
            inside = start <= address && address < end;
            continue;
        }
        unsigned long long hugeKb = 0;
        // Only the first such line after the matching range counts: 2048 kB gives "huge pages", 0
        // kB "small pages".
        if (inside && std::sscanf(line.c_str(), "AnonHugePages: %llu kB", &hugeKb) == 1)
            return hugeKb > 0 ? "huge pages" : "small pages";
    }
    return "unknown";
}

}  // namespace velmora
