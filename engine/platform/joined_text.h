// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Parts of a line for people, some of which may be missing.

#include <string>
#include <vector>

namespace velmora {

// The parts that are not empty, `separator` between them: {"NVMe", "", "SSD"}
// and ", " give "NVMe, SSD".
std::string joined(const std::vector<std::string>& parts, const char* separator);

}  // namespace velmora
