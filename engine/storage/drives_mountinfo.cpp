// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/drives_mountinfo.h"

#include <optional>

namespace velmora {
namespace {

// The fields between single blanks, as the kernel writes them: an empty one
// stays (a mount whose source is "" shows as two blanks in a row).
std::vector<std::string_view> splitFields(std::string_view line)
{
    // The views point into the caller's line and must not outlive it.
    std::vector<std::string_view> fields;
    size_t pos = 0;
    while (true) {
        const size_t end = line.find(' ', pos);
        if (end == std::string_view::npos) break;
        fields.push_back(line.substr(pos, end - pos));
        pos = end + 1;
    }
    // The rest after the last blank is always added, even when empty, so the result holds at least
    // one field.
    fields.push_back(line.substr(pos));
    return fields;
}

bool parseUint32(std::string_view text, uint32_t& value)
{
    // Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum. The range check
    // after the loop then rejects values such as 4294967296.
    if (text.empty() || text.size() > 10) return false;
    uint64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + static_cast<uint64_t>(c - '0');
    }
    if (result > UINT32_MAX) return false;
    value = static_cast<uint32_t>(result);
    return true;
}

bool parseDeviceNumber(std::string_view text, DeviceNumber& device)
{
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    // The major may already be written when the minor fails, so `device` is usable only after a
    // true result. "8:1:2" fails because the second colon is not a digit.
    return parseUint32(text.substr(0, colon), device.major) &&
           parseUint32(text.substr(colon + 1), device.minor);
}

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

std::optional<MountEntry> parseLine(std::string_view line)
{
    if (line.find('\0') != std::string_view::npos) return std::nullopt;
    const std::vector<std::string_view> fields = splitFields(line);
    // Six fixed fields, optional tagged fields, then "-", type and source.
    size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-") ++separator;
    // This covers a missing "-" as well, since the search then stops at the end or beyond it. With
    // one tagged field the "-" is at index 7, and at least ten fields are needed. Passing also
    // proves that fields 0 to 5 exist.
    if (separator + 3 > fields.size()) return std::nullopt;

    MountEntry entry;
    if (!parseUint32(fields[0], entry.mountId) || !parseUint32(fields[1], entry.parentId) ||
        !parseDeviceNumber(fields[2], entry.device)) {
        return std::nullopt;
    }
    entry.root = decodeMountField(fields[3]);
    entry.mountPoint = decodeMountField(fields[4]);
    entry.options = std::string(fields[5]);
    entry.fsType = decodeMountField(fields[separator + 1]);
    entry.source = decodeMountField(fields[separator + 2]);
    if (separator + 3 < fields.size()) entry.superOptions = std::string(fields[separator + 3]);
    // An empty source is one only where the super options follow it: a line
    // that ends there was cut short.
    if (entry.fsType.empty() || (entry.source.empty() && entry.superOptions.empty()))
        return std::nullopt;

    // The check at the top sees only raw NUL bytes; decoding "\000" can produce new ones, so the
    // decoded fields are checked again.
    const bool hasNul = entry.root.find('\0') != std::string::npos ||
                        entry.mountPoint.find('\0') != std::string::npos ||
                        entry.source.find('\0') != std::string::npos ||
                        entry.fsType.find('\0') != std::string::npos;
    if (hasNul || entry.mountPoint.empty() || entry.mountPoint[0] != '/') return std::nullopt;
    return entry;
}

}  // namespace

std::string decodeMountField(std::string_view field)
{
    std::string decoded;
    decoded.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        const bool escape = field[i] == '\\' && i + 3 < field.size();
        // A first digit of at most 3 keeps the value within one byte: "\040" is 0 + 32 + 0 = 32, a
        // blank, and "\377" is 255. Anything else after a backslash is copied unchanged.
        if (escape && isOctalDigit(field[i + 1]) && isOctalDigit(field[i + 2]) &&
            isOctalDigit(field[i + 3]) && field[i + 1] <= '3') {
            decoded += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                         (field[i + 3] - '0'));
            // With the loop's own step this passes all four characters, so a decoded backslash
            // never starts another escape: "\134040" becomes the text "\040".
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

std::vector<MountEntry> parseMountInfo(const std::string& text)
{
    std::vector<MountEntry> entries;
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        // The last line may lack a newline. The empty view then ends the loop, whereas npos + 1
        // would wrap to 0 and read the same line forever.
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A line that does not parse is skipped without notice, and the others keep their order in
        // the table.
        if (auto entry = parseLine(line)) entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace velmora
