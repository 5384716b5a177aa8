// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/platform/error_text.h"

#include <cstring>

namespace velmora {

std::string errorText(int error)
{
    char text[256] = {};
    // The GNU strerror_r returns the text, which may or may not be in `text`.
    return strerror_r(error, text, sizeof text);
}

}  // namespace velmora
