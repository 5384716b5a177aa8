// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "tree_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>

namespace velmora::faults {

namespace {

// FNV-1a over the file's bytes, read without following a link.
uint64_t contentSum(const std::string& path)
{
    // The basis is also the sum of an empty file; the multiplication wraps modulo 2^64, as the
    // hash expects.
    uint64_t sum = 14695981039346656037ull;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // A file that cannot be opened sums to 0, and so does a link, which O_NOFOLLOW refuses.
    if (fd < 0) return 0;
    unsigned char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < n; ++i) sum = (sum ^ buffer[i]) * 1099511628211ull;
    }
    close(fd);
    return sum;
}

std::string linkTarget(const std::string& path)
{
    // With an error code the call does not throw: a link that cannot be read gives an empty
    // target.
    std::error_code error;
    return std::filesystem::read_symlink(path, error).string();
}

std::string describe(const std::string& path, const std::string& name)
{
    struct stat info {};
    std::ostringstream line;
    line << name;
    if (lstat(path.c_str(), &info) != 0) return line.str() + " (gone)";
    // The octal mode holds the type bits too, so a regular file with 0644 shows as 100644. The
    // access time is left out, since contentSum's own reading can change it.
    line << " mode=" << std::oct << info.st_mode << std::dec << " uid=" << info.st_uid
         << " gid=" << info.st_gid << " size=" << info.st_size << " ino=" << info.st_ino
         << " links=" << info.st_nlink << " mtime=" << info.st_mtim.tv_sec << "."
         << info.st_mtim.tv_nsec << " ctime=" << info.st_ctim.tv_sec << "." << info.st_ctim.tv_nsec;
    // Only regular files are opened: opening a FIFO to read would block until a writer came.
    if (S_ISREG(info.st_mode)) line << " sum=" << std::hex << contentSum(path);
    if (S_ISLNK(info.st_mode)) line << " ->" << linkTarget(path);
    return line.str();
}

}  // namespace

std::string entryOf(const std::string& path)
{
    return describe(path, path);
}

TreeState TreeState::of(const std::string& root)
{
    TreeState state;
    std::error_code error;
    // Links to directories are listed but not entered. An error ends the walk and becomes an entry
    // of its own below, so a missing root does not look like an empty tree.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string path = it->path().string();
        // For root "/mnt/a", "/mnt/a/b/c" is named "/b/c".
        state.entries.push_back(describe(path, path.substr(root.size())));
    }
    if (error) state.entries.push_back("(unreadable: " + error.message() + ")");
    // Directory order is unspecified, and the set differences in treeDifference need sorted input.
    std::sort(state.entries.begin(), state.entries.end());
    return state;
}

std::ostream& operator<<(std::ostream& out, const TreeState& state)
{
    out << state.entries.size() << " entries";
    for (const std::string& entry : state.entries) out << "\n  " << entry;
    return out;
}

std::string treeDifference(const TreeState& before, const TreeState& after)
{
    std::vector<std::string> lines;
    std::set_difference(before.entries.begin(), before.entries.end(), after.entries.begin(),
                        after.entries.end(), std::back_inserter(lines));
    // The prefixes go on after the comparison. An entry that changed shows twice, its old line
    // under "- " and its new one under "+ ".
    for (std::string& line : lines) line = "- " + line;
    const size_t removed = lines.size();
    std::set_difference(after.entries.begin(), after.entries.end(), before.entries.begin(),
                        before.entries.end(), std::back_inserter(lines));
    for (size_t i = removed; i < lines.size(); ++i) lines[i] = "+ " + lines[i];
    std::string text;
    for (size_t i = 0; i < lines.size() && i < 20; ++i) text += lines[i] + "\n";
    // With 23 differences, 20 are printed, then "(3 more)".
    if (lines.size() > 20) text += "(" + std::to_string(lines.size() - 20) + " more)\n";
    return text;
}

std::ostream& operator<<(std::ostream& out, const FreeCounts& counts)
{
    return out << counts.blocks << " free blocks, " << counts.inodes << " free inodes";
}

FreeCounts freeCountsOf(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // Blocks still waiting to be allocated or released would otherwise blur the counts.
        syncfs(fd);
        close(fd);
    }
    struct statvfs info {};
    // On failure both counts are 0.
    if (statvfs(path.c_str(), &info) != 0) return {};
    return FreeCounts{info.f_bfree, info.f_ffree};
}

std::vector<std::string> namesStartingWith(const std::string& dir, const std::string& prefix)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        // Searching back from position 0 can match only at the start of the name.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace velmora::faults
