// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/platform/joined_text.h"

namespace velmora {

std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        // Tests the text so far, not the position, so empty parts at the start leave no stray
        // separator; all parts empty give "".
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

}  // namespace velmora
