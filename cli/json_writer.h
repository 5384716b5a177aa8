// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Builds compact JSON text: objects, arrays, strings, integers and booleans,
// with the commas placed for the caller.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The JSON string literal for `text`, quotes included. Control characters are
// escaped; bytes that are not valid UTF-8 become U+FFFD, so any path gives
// valid JSON.
std::string jsonQuoted(std::string_view text);

bool isValidUtf8(std::string_view text);

// Standard base64 with padding.
std::string base64(std::string_view bytes);

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The name of the next member; a value call must follow.
    JsonWriter& key(std::string_view name);
    JsonWriter& string(std::string_view text);
    // A member holding a path: "name": the path as text, and where the path
    // is not valid UTF-8 (so the text cannot hold it whole) also
    // "nameBytes": its bytes in base64, which give the path back exactly.
    JsonWriter& pathMember(std::string_view name, std::string_view path);
    JsonWriter& number(int64_t value);
    JsonWriter& unsignedNumber(uint64_t value);
    JsonWriter& boolean(bool value);
    // A number with three decimals ("1234.568"); null when it is not finite.
    JsonWriter& real(double value);
    JsonWriter& null();

    const std::string& text() const { return m_text; }

private:
    void beforeValue();

    std::string m_text;
    std::vector<bool> m_hasItem;  // per open container: a value was written
    bool m_afterKey = false;
};

}  // namespace velmora
