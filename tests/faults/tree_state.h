// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What a directory tree and its file system look like, to show that a run
// left them as they were: every entry below the root with its type, mode,
// owner, size, inode, times, link target and a checksum of its content, and
// the file system's free blocks and inodes.

#include <sys/types.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::faults {

struct TreeState {
    // "name type=... mode=... uid=... size=... ino=... mtime=... ctime=... sum=..." per
    // entry below the root (the root itself is left out: a run changes its times).
    std::vector<std::string> entries;

    static TreeState of(const std::string& root);
    friend bool operator==(const TreeState&, const TreeState&) = default;
};

std::ostream& operator<<(std::ostream& out, const TreeState& state);

// One entry as TreeState describes it, by its full path ("... (gone)" when missing).
std::string entryOf(const std::string& path);

// "" when the two are equal; else the entries only before ("- ...") and only
// after ("+ ..."), the first twenty of them.
std::string treeDifference(const TreeState& before, const TreeState& after);

struct FreeCounts {
    uint64_t blocks = 0;
    uint64_t inodes = 0;
    friend bool operator==(const FreeCounts&, const FreeCounts&) = default;
};

std::ostream& operator<<(std::ostream& out, const FreeCounts& counts);

// The free blocks and inodes of the file system that holds path, once it is synced.
FreeCounts freeCountsOf(const std::string& path);

// The names directly in dir that begin with prefix.
std::vector<std::string> namesStartingWith(const std::string& dir, const std::string& prefix);

}  // namespace velmora::faults
