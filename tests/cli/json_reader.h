// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A strict JSON reader for checking the runner's output: it refuses anything
// that is not valid JSON (raw control characters, bad escapes, invalid UTF-8,
// trailing text) and gives the value tree.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velmora::test {

struct JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::map<std::string, JsonValue>;

struct JsonValue {
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>,
                 std::shared_ptr<JsonObject>>
        value;

    bool isObject() const { return std::holds_alternative<std::shared_ptr<JsonObject>>(value); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<JsonArray>>(value); }
    bool isString() const { return std::holds_alternative<std::string>(value); }
    bool isNumber() const { return std::holds_alternative<double>(value); }
    bool isBool() const { return std::holds_alternative<bool>(value); }

    // These throw std::bad_variant_access on a value of another type.
    const JsonObject& object() const { return *std::get<std::shared_ptr<JsonObject>>(value); }
    const JsonArray& array() const { return *std::get<std::shared_ptr<JsonArray>>(value); }
    const std::string& string() const { return std::get<std::string>(value); }
    double number() const { return std::get<double>(value); }
    bool boolean() const { return std::get<bool>(value); }
    // The member `key`; throws std::out_of_range when absent.
    const JsonValue& operator[](const std::string& key) const { return object().at(key); }
};

// The value of a whole JSON text (blanks around it allowed); nullopt and a
// reason in *error when the text is not valid JSON.
std::optional<JsonValue> parseJson(const std::string& text, std::string* error = nullptr);

}  // namespace velmora::test
