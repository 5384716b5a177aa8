// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Standard base64 with padding: bytes that text cannot hold whole (a path
// that is not UTF-8) written as text, and read back exactly.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

std::string base64(std::string_view bytes);

// The bytes `text` holds; nullopt where it is not base64 as base64() writes it.
std::optional<std::string> fromBase64(std::string_view text);

}  // namespace velmora
