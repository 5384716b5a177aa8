// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Text from outside the program (a mount point, a FUSE subtype, a JSON
// file's host name, a kept run's storage) as it may be shown on a terminal,
// in CSV or in a window: every byte a terminal or a text layout would act on
// is written as the mount table writes control characters, a backslash and
// three octal digits ("\012" for a newline), so such text cannot break a
// line, forge a row, reorder what follows or send a terminal a command.

#include <string>
#include <string_view>

namespace velmora {

// The length of the valid UTF-8 sequence starting at text[i], with its code
// point; 0 where the bytes there are not one (overlong forms, surrogates,
// past U+10FFFF, cut short).
size_t utf8SequenceLength(std::string_view text, size_t i, char32_t* codePoint = nullptr);

// The text with each byte escaped that is a C0 control or DEL, is not part of
// valid UTF-8 (raw C1 bytes among them), or encodes a C1 control
// (U+0080-U+009F), a bidirectional control (U+061C, U+200E, U+200F,
// U+202A-U+202E, U+2066-U+2069) or a line or paragraph separator (U+2028,
// U+2029); a backslash too where asked. Printable text, "µs" or "日本語",
// stays as it is; without backslashes, escaped text escapes to itself.
std::string withControlsEscaped(std::string_view text, bool backslashesToo = false);

// A drive as the drive lists show it: a backslash written as \134 too, so
// "two\012lines" and a name with a real newline read differently.
std::string listedPath(std::string_view path);

// A word as a shell reads it back, shown escaped: in single quotes unless it
// is plain ("/media/usb", "'/media/my stick'").
std::string shellWord(std::string_view text);

}  // namespace velmora
