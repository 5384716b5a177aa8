// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/platform/base64.h"

#include <cstdint>

namespace velmora {

namespace {

// A digit's position is its value, for writing and reading alike.
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for a character outside the table, '=' included, which is how fromBase64() refuses
// padding in the middle of a text.
int digitValue(char c)
{
    for (int value = 0; value < 64; ++value)
        if (kDigits[value] == c) return value;
    return -1;
}

}  // namespace

std::string base64(std::string_view bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to unsigned char comes first because a plain char may be signed: a byte from
        // 0x80 up would otherwise spread ones over the high bits.
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        // Four 6-bit digits from 24 bits, missing bytes being 0: "M" (0x4D) makes the group
        // 0x4D0000, digits 19 and 16, hence "TQ==".
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return out;
}

std::optional<std::string> fromBase64(std::string_view text)
{
    // Empty text passes and gives an empty string, not nullopt.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding only at the end: "xx==" for one byte, "xxx=" for two.
        const size_t padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        // One '=' in the third place with another character after it, as in "TQ=A", is not
        // padding.
        if (padding == 1 && text[i + 2] == '=') return std::nullopt;
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            // Padded places count as 0 so that the group is always 24 bits and the shifts below
            // hold for every length.
            const int value = k >= 4 - padding ? 0 : digitValue(text[i + k]);
            if (value < 0) return std::nullopt;
            group = group << 6 | static_cast<uint32_t>(value);
        }
        bytes += static_cast<char>(group >> 16);
        if (padding < 2) bytes += static_cast<char>(group >> 8 & 0xFF);
        if (padding < 1) bytes += static_cast<char>(group & 0xFF);
    }
    // Bits past the last byte are 0 as written, so each byte string has one text.
    if (base64(bytes) != text) return std::nullopt;
    return bytes;
}

}  // namespace velmora
