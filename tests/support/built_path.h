// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Where the tests find the build's programs, and whether a path is there.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace velmora::test {

// relative below the build: $VELMORA_BUILD_DIR (ctest sets it; the sanitizer
// stages point it at their own build), else the build holding this test
// program, which lies at <build>/tests/<folder>/<program>.
inline std::string builtPath(const std::string& relative)
{
    if (const char* buildDir = std::getenv("VELMORA_BUILD_DIR"); buildDir && *buildDir)
        return std::string(buildDir) + "/" + relative;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path().parent_path() / relative).string();
}

// True when anything, a dangling link too, has that name.
inline bool pathExists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace velmora::test
