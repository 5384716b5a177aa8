// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Directories for the runner's tests: a scratch one, and a snapshot of a
// tree to show it was left as it was.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace velmora::test {

// The runner's tests work in a scratch directory of their own.
using CliTempDir = ScratchDir;

// "name mode size mtime" for every entry below dir, sorted. A directory's
// mtime is left out: making and removing the work directory moves it.
inline std::vector<std::string> treeSnapshot(const std::string& dir)
{
    std::vector<std::string> lines;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        struct stat info {};
        lstat(it->path().c_str(), &info);
        std::string line = it->path().lexically_relative(dir).string() + " " +
                           std::to_string(info.st_mode) + " " + std::to_string(info.st_size);
        if (!S_ISDIR(info.st_mode))
            line += " " + std::to_string(info.st_mtim.tv_sec) + "." +
                    std::to_string(info.st_mtim.tv_nsec);
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace velmora::test
