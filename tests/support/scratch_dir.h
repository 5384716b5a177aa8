// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A fresh directory under /tmp (or another parent) for one test, removed
// with everything in it when the test ends.

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::test {

class ScratchDir {
public:
    explicit ScratchDir(const std::string& parent = "/tmp")
    {
        std::string pattern = parent + "/velmora-test-XXXXXX";
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool made() const { return !m_path.empty(); }
    const std::string& path() const { return m_path; }

    // Every path below the directory, relative to it, sorted. Safe to call
    // while a run makes and removes entries: it touches nothing but the
    // listing, and an entry gone mid-walk ends the walk early.
    std::vector<std::string> tree() const { return treeOf(m_path); }

    static std::vector<std::string> treeOf(const std::string& directory)
    {
        std::vector<std::string> names;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(directory, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            names.push_back(it->path().lexically_relative(directory).string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_path;
};

// True once a run working below dir has made its work file.
inline bool workFileMade(const std::string& dir)
{
    for (const std::string& path : ScratchDir::treeOf(dir))
        if (std::filesystem::path(path).filename().string().rfind("VELMORA.", 0) == 0) return true;
    return false;
}

}  // namespace velmora::test
