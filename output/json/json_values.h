// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What the runner's JSON needs beyond nlohmann-json: the one way its values
// become text, paths that give their bytes back, and figures with three
// decimals.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace velmora {

// Objects keep their members in the order they were set.
using Json = nlohmann::ordered_json;

// The compact text of `value`. Control characters are escaped; bytes that
// are not valid UTF-8 become U+FFFD, so any path gives valid JSON.
std::string jsonText(const Json& value);

// A member holding a path: "name": the path as text, and where the path is
// not valid UTF-8 (so the text cannot hold it whole) also "nameBytes": its
// bytes in base64, which give the path back exactly.
void setPath(Json& object, const std::string& name, const std::string& path);

// `value` rounded to three decimals; null when it is not finite.
Json jsonReal(double value);

bool isValidUtf8(std::string_view text);

}  // namespace velmora
