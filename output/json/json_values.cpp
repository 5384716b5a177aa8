// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/json/json_values.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>

#include "engine/platform/base64.h"
#include "engine/platform/printable_text.h"

namespace velmora {

std::string jsonText(const Json& value)
{
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // DEL is no control character to JSON, but it is to a terminal. It can
    // only stand inside a string here, and is never part of a longer UTF-8
    // sequence.
    if (text.find('\x7f') == std::string::npos) return text;
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\x7f') {
            escaped += "\\u007f";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

void setPath(Json& object, const std::string& name, const std::string& path)
{
    object[name] = path;
    if (!isValidUtf8(path)) object[name + "Bytes"] = base64(path);
}

Json jsonReal(double value)
{
    if (!std::isfinite(value)) return nullptr;
    // + 0.0 turns a rounded -0 into 0.
    return std::round(value * 1000.0) / 1000.0 + 0.0;
}

bool isValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace velmora
