// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// SHA-256 (FIPS 180-4), for what a run may show of a thing only as a hash:
// a drive's serial number identifies a person's device.

#include <string>
#include <string_view>

namespace velmora {

// The digest of `data` as 64 lowercase hexadecimal digits.
std::string sha256Hex(std::string_view data);

}  // namespace velmora
