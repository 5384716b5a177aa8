// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/platform/printable_text.h"

#include <cstdint>

namespace velmora {

namespace {

// Makes arbitrary bytes printable by turning control characters, invisible direction marks, line
// separators and malformed UTF-8 into octal escapes. withControlsEscaped walks the text one
// decoded sequence at a time and copies or escapes it whole; listedPath and shellWord build on it.
bool shownAsIs(char32_t c)
{
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return false;
    if (c == 0x061c || c == 0x200e || c == 0x200f) return false;
    if (c >= 0x2028 && c <= 0x202e) return false;
    return c < 0x2066 || c > 0x2069;
}

// Writes exactly three digits, so a digit that follows in the text cannot be taken for part of the
// escape. Byte 0x1B becomes \033.
void appendOctal(std::string& text, char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    text += '\\';
    text += static_cast<char>('0' + (value >> 6));
    text += static_cast<char>('0' + ((value >> 3) & 7));
    text += static_cast<char>('0' + (value & 7));
}

}  // namespace

// Returns 0 for a malformed or cut-off sequence and then leaves codePoint untouched. The index
// must lie inside the text. For E2 82 AC the value grows from 2 to 130 to 0x20AC.
size_t utf8SequenceLength(std::string_view text, size_t i, char32_t* codePoint)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        if (codePoint) *codePoint = lead;
        return 1;
    }
    size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1Fu, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0Fu, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07u, smallest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3Fu);
    }
    // Rejects overlong forms: C0 80 decodes to 0, which is below the 0x80 that two bytes must
    // reach.
    if (value < smallest || value > 0x10FFFF) return 0;
    if (value >= 0xD800 && value <= 0xDFFF) return 0;
    if (codePoint) *codePoint = value;
    return length;
}

std::string withControlsEscaped(std::string_view text, bool backslashesToo)
{
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const size_t length = utf8SequenceLength(text, i, &c);
        if (length == 0) {
            // Skips a single byte, so decoding can pick up again at the next valid sequence.
            appendOctal(shown, text[i++]);
            continue;
        }
        const bool asIs = shownAsIs(c) && !(backslashesToo && c == '\\');
        for (size_t k = 0; k < length; ++k) {
            if (asIs) shown += text[i + k];
            else appendOctal(shown, text[i + k]);
        }
        i += length;
    }
    return shown;
}

std::string listedPath(std::string_view path)
{
    return withControlsEscaped(path, true);
}

std::string shellWord(std::string_view text)
{
    const bool plain =
        !text.empty() &&
        text.find_first_not_of(
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._-+,:@%") ==
            std::string_view::npos;
    if (plain) return std::string(text);
    std::string quoted = "'";
    // A quote cannot stand inside single quotes, so each one closes the word, adds an escaped
    // quote and reopens it: it's becomes 'it'\''s'.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return withControlsEscaped(quoted + "'");
}

}  // namespace velmora
