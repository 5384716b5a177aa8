// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/platform/paths.h"

#include <climits>
#include <cstdlib>

namespace velmora {

std::string realPath(const std::string& path)
{
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return {};
    return resolved;
}

std::string baseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // A trailing slash leaves an empty name: "/a/b/" gives "".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string parentDirectory(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // At slash 0, substr(0, 0) would return an empty string instead of the root.
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

std::string joinPath(const std::string& directory, const std::string& name)
{
    // An empty directory must add no slash, or the relative "name" would turn into the absolute
    // "/name".
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

}  // namespace velmora
