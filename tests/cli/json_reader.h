// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Reads the runner's output back strictly. nlohmann-json already refuses
// what is not JSON (raw control characters, bad escapes, invalid UTF-8,
// trailing text); this also refuses an object naming a member twice, which
// it would take with the last value.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmora::test {

using nlohmann::json;

// The value of a whole JSON text (blanks around it allowed); nullopt and a
// reason in *error when the text is not valid JSON.
inline std::optional<json> parseJson(const std::string& text, std::string* error = nullptr)
{
    std::vector<std::set<std::string>> keys;  // per open object
    std::string duplicate;
    const json::parser_callback_t check = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            keys.pop_back();
        } else if (event == json::parse_event_t::key &&
                   !keys.back().insert(parsed.get<std::string>()).second) {
            if (duplicate.empty()) duplicate = parsed.get<std::string>();
        }
        return true;
    };
    try {
        json value = json::parse(text, check);
        if (duplicate.empty()) return value;
        if (error) *error = "duplicate key " + duplicate;
    } catch (const json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

}  // namespace velmora::test
