// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Small path helpers shared by drive discovery and the storage-stack probe.

#include <string>

namespace velmora {

// The path with links and dots resolved (realpath); "" when it cannot be.
std::string realPath(const std::string& path);
// "/a/b/c" → "c".
std::string baseName(const std::string& path);
// "/a/b/c" → "/a/b"; "/a" and "a" → "/".
std::string parentDirectory(const std::string& path);
// "dir" + "/" + name, without doubling a trailing slash.
std::string joinPath(const std::string& directory, const std::string& name);

}  // namespace velmora
