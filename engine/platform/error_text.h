// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The system's words for an error number, as every message of the engine
// gives them.

#include <string>

namespace velmora {

// "Read-only file system" for EROFS.
std::string errorText(int error);

}  // namespace velmora
