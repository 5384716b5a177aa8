// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Text from the system (a mount point, a directory name) as it may be shown
// on one line: control characters written as the mount table writes them,
// a backslash and three octal digits ("\012" for a newline), so a name
// cannot break a line of the report or send a terminal a command. Kept
// inline so the report text needs no engine library.

#include <cstdio>
#include <string>

namespace velmora {

inline std::string withControlsEscaped(const std::string& text, bool backslashesToo = false)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f && !(backslashesToo && c == '\\')) {
            shown += c;
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned>(byte));
        shown += escape;
    }
    return shown;
}

// A drive as the drive lists show it: a backslash written as \134 too, so
// "two\012lines" and a name with a real newline read differently.
inline std::string listedPath(const std::string& path)
{
    return withControlsEscaped(path, true);
}

}  // namespace velmora
