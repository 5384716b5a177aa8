// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/json_writer.h"

#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

// The length of the valid UTF-8 sequence starting at text[i], 0 when the
// bytes there are not one (overlong forms and surrogates included).
size_t utf8SequenceLength(std::string_view text, size_t i)
{
    // char may be signed: without the cast the byte 0xC3 would be negative and pass the ASCII test
    // below.
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint32_t codePoint = 0;
    // The lowest code point that needs this many bytes; anything lower is an overlong form.
    uint32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1Fu, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0Fu, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
    } else {
        // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, and the loop below must not read past
    // the end.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6 | 0x29
        // = 0xE9.
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // C0 80 decodes to 0, which is below 0x80, and so is rejected here.
    if (codePoint < smallest || codePoint > 0x10FFFF) return 0;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
    return length;
}

void appendEscapedAscii(std::string& out, unsigned char c)
{
    switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
    }
    // JSON requires escapes only below 0x20; DEL is escaped as well.
    if (c < 0x20 || c == 0x7F) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", c);
        out += escape;
    } else {
        out += static_cast<char>(c);
    }
}

}  // namespace

bool isValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Three bytes form 24 bits, cut into four digits of six bits. Missing bytes count as zero and
    // their digits become '=': "M" is 0x4D0000, whose first digits are 19 and 16, giving "TQ==".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return out;
}

std::string jsonQuoted(std::string_view text)
{
    std::string out = "\"";
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = utf8SequenceLength(text, i);
        if (length == 0) {
            out += "\\ufffd";
            ++i;
        } else if (length == 1) {
            appendEscapedAscii(out, static_cast<unsigned char>(text[i]));
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    out += '"';
    return out;
}

// Must run before every key or value is appended. A key takes the comma, if one is due, and sets
// m_afterKey so that its value takes none: two members come out as {"a":1,"b":2}. With no
// container open, no comma is written.
void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_hasItem.empty()) {
        if (m_hasItem.back()) m_text += ',';
        m_hasItem.back() = true;
    }
}

JsonWriter& JsonWriter::beginObject()
{
    beforeValue();
    m_text += '{';
    // Pushed after beforeValue, which has to mark the enclosing container and not this new one.
    m_hasItem.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endObject()
{
    m_text += '}';
    // Needs a matching beginObject: the nesting is not checked, and pop_back on an empty vector is
    // undefined.
    m_hasItem.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray()
{
    beforeValue();
    m_text += '[';
    m_hasItem.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    m_text += ']';
    m_hasItem.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name)
{
    beforeValue();
    m_text += jsonQuoted(name);
    m_text += ':';
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text)
{
    beforeValue();
    m_text += jsonQuoted(text);
    return *this;
}

JsonWriter& JsonWriter::pathMember(std::string_view name, std::string_view path)
{
    key(name).string(path);
    // The second member is written only for invalid UTF-8, where jsonQuoted has replaced bytes and
    // the text alone cannot give the path back.
    if (!isValidUtf8(path)) key(std::string(name) + "Bytes").string(base64(path));
    return *this;
}

JsonWriter& JsonWriter::number(int64_t value)
{
    beforeValue();
    m_text += std::to_string(value);
    return *this;
}

// For values above the int64_t maximum, which number cannot take.
JsonWriter& JsonWriter::unsignedNumber(uint64_t value)
{
    beforeValue();
    m_text += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value)
{
    beforeValue();
    m_text += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null()
{
    beforeValue();
    m_text += "null";
    return *this;
}

JsonWriter& JsonWriter::real(double value)
{
    // Must come before beforeValue, because null calls it itself; a second call could write a
    // second comma.
    if (!std::isfinite(value)) return null();
    beforeValue();
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    m_text += text;
    return *this;
}

}  // namespace velmora
