// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

#include "engine/printable_text.h"
#include "engine/workspace.h"

namespace velmora {

namespace {

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(Descriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

constexpr std::string_view kDirectoryStem = "TRUSKEL.";
constexpr std::string_view kFileStem = "VELMORA.";

// TRUSKEL.0A1B2C3D: eight digits, upper case, as a run writes them.
bool isWorkDirectoryName(std::string_view name)
{
    if (name.size() != kDirectoryStem.size() + 8 || !name.starts_with(kDirectoryStem)) return false;
    return std::all_of(name.begin() + kDirectoryStem.size(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    });
}

bool isWorkFileName(std::string_view name)
{
    return name.size() > kFileStem.size() && name.starts_with(kFileStem);
}

// The names in a directory but "." and ".."; nullopt when it cannot be read.
std::optional<std::vector<std::string>> namesIn(int directoryFd)
{
    const int listFd = ::openat(directoryFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return std::nullopt;
    DIR* list = ::fdopendir(listFd);
    if (!list) {
        ::close(listFd);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(list)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(list);
    return names;
}

// Holds the lock of a work directory of ours while it is looked at (and
// removed); empty when the directory is not one, or in use.
std::optional<Descriptor> lockOwnDirectory(int rootFd, const std::string& name)
{
    Descriptor directory(::openat(rootFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (directory.fd() < 0 || ::fstat(directory.fd(), &info) != 0) return std::nullopt;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 07777) != 0700)
        return std::nullopt;
    // A file system without locks cannot tell a live run from a dead one.
    if (::flock(directory.fd(), LOCK_EX | LOCK_NB) != 0) return std::nullopt;
    return directory;
}

// The work files of a locked directory, counted into leftover; nullopt when
// anything else is in it.
std::optional<std::vector<std::string>> workFilesIn(int directoryFd, Leftover* leftover)
{
    std::optional<std::vector<std::string>> names = namesIn(directoryFd);
    if (!names) return std::nullopt;
    for (const std::string& name : *names) {
        struct stat info {};
        if (!isWorkFileName(name) ||
            ::fstatat(directoryFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1)
            return std::nullopt;
        ++leftover->files;
        leftover->bytes += static_cast<uint64_t>(info.st_size);
    }
    return names;
}

// A leftover as its locked directory shows it, with the names of its files.
struct Examined {
    Leftover leftover;
    std::vector<std::string> files;
};

// Calls withLockHeld(rootFd, directoryFd, name, examined) for every leftover
// of the drive root, in name order, while the leftover's lock is held.
template <typename WithLockHeld>
void forEachLeftover(const std::string& driveRoot, WithLockHeld&& withLockHeld)
{
    const Descriptor root(::open(driveRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.fd() < 0) return;
    std::optional<std::vector<std::string>> names = namesIn(root.fd());
    if (!names) return;
    std::sort(names->begin(), names->end());
    for (const std::string& name : *names) {
        if (!isWorkDirectoryName(name)) continue;
        const std::optional<Descriptor> directory = lockOwnDirectory(root.fd(), name);
        if (!directory) continue;
        Examined examined;
        examined.leftover.path = JoinPath(driveRoot, name);
        std::optional<std::vector<std::string>> files = workFilesIn(directory->fd(), &examined.leftover);
        if (!files) continue;
        examined.files = std::move(*files);
        withLockHeld(root.fd(), directory->fd(), name, examined);
    }
}

Errno removeLocked(int rootFd, int directoryFd, const std::string& name,
                   const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        if (::unlinkat(directoryFd, file.c_str(), 0) != 0) return Errno(errno);
    }
    if (::unlinkat(rootFd, name.c_str(), AT_REMOVEDIR) != 0) return Errno(errno);
    return {};
}

// "100 MB" from one MiB on, rounded down; "12 KB" below.
std::string sizeText(uint64_t bytes)
{
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    return bytes < kMiB ? std::to_string(bytes / 1024) + " KB" : std::to_string(bytes / kMiB) + " MB";
}

}  // namespace

std::vector<Leftover> findLeftovers(const std::string& driveRoot)
{
    std::vector<Leftover> found;
    forEachLeftover(driveRoot, [&](int, int, const std::string&, const Examined& examined) {
        found.push_back(examined.leftover);
    });
    return found;
}

std::vector<LeftoverRemoval> removeLeftovers(const std::string& driveRoot)
{
    std::vector<LeftoverRemoval> removals;
    forEachLeftover(driveRoot, [&](int rootFd, int directoryFd, const std::string& name,
                                   const Examined& examined) {
        removals.push_back({examined.leftover, removeLocked(rootFd, directoryFd, name, examined.files)});
    });
    return removals;
}

std::string leftoverText(const Leftover& leftover)
{
    return withControlsEscaped(leftover.path) + " (" + std::to_string(leftover.files) +
           (leftover.files == 1 ? " file, " : " files, ") + sizeText(leftover.bytes) + ")";
}

}  // namespace velmora
