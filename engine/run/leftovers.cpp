// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/run/leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/platform/descriptor.h"
#include "engine/platform/error_text.h"
#include "engine/platform/paths.h"
#include "engine/platform/printable_text.h"
#include "engine/run/run_messages.h"
#include "engine/run/workspace.h"

namespace velmora {

namespace {

constexpr std::string_view kDirectoryStem = "TRUSKEL.";
constexpr std::string_view kFileStem = "VELMORA.";

bool isUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool isDecimal(char c)
{
    return c >= '0' && c <= '9';
}

// STEM + eight upper-case hexadecimal digits, as a run writes its names.
bool isTickName(std::string_view name, std::string_view stem)
{
    return name.size() == stem.size() + 8 && name.starts_with(stem) &&
           std::all_of(name.begin() + stem.size(), name.end(), isUpperHex);
}

bool isWorkDirectoryName(std::string_view name)
{
    return isTickName(name, kDirectoryStem);
}

// The work file (VELMORA.0A1B2C3E), a copy file or a capacity check's:
// VELMORA.000, VELMORA.001, ... VELMORA.1000, numbered as "%03u" writes
// them, or the kept mark.
bool isWorkFileName(std::string_view name)
{
    if (isTickName(name, kFileStem) || name == kKeptMarkName) return true;
    if (!name.starts_with(kFileStem)) return false;
    const std::string_view number = name.substr(kFileStem.size());
    if (number.size() < 3 || !std::all_of(number.begin(), number.end(), isDecimal)) return false;
    return number.size() == 3 || number.front() != '0';
}

// The names in a directory but "." and ".."; nullopt, errno saying why, when
// it cannot be read to its end.
std::optional<std::vector<std::string>> namesIn(int directoryFd)
{
    Descriptor listFd(::openat(directoryFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listFd.valid()) return std::nullopt;
    DIR* list = ::fdopendir(listFd.fd());
    if (!list) return std::nullopt;
    listFd.release();  // closedir closes it
    std::vector<std::string> names;
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(list);
        if (!entry) break;
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    const int readError = errno;
    ::closedir(list);
    errno = readError;
    if (readError != 0) return std::nullopt;
    return names;
}

std::string modeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// A look at one directory named like a work directory: its lock, held while
// it is looked at (and removed), or why it is kept.
struct Locked {
    std::optional<Descriptor> directory;
    std::string keptBecause;
};

Locked lockOwnDirectory(int rootFd, const std::string& name)
{
    Descriptor directory(::openat(rootFd, name.c_str(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (directory.fd() < 0) {
        if (errno == ENOTDIR || errno == ELOOP) return {std::nullopt, "it is not a directory"};
        return {std::nullopt, "it cannot be opened: " + errorText(errno)};
    }
    if (::fstat(directory.fd(), &info) != 0)
        return {std::nullopt, "it cannot be read: " + errorText(errno)};
    if (info.st_uid != ::geteuid()) return {std::nullopt, "it belongs to another user"};
    if ((info.st_mode & 07777) != 0700)
        return {std::nullopt,
                "its mode is " + modeText(info.st_mode) + ", not 0700 as a run makes it"};
    if (::flock(directory.fd(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return {std::nullopt, "a run is using it"};
        // A file system without locks cannot tell a live run from a dead one.
        return {std::nullopt, "its file system cannot lock it: " + errorText(errno)};
    }
    return {std::move(directory), {}};
}

// Why a name in a work directory is not a file a run made; empty when it is one.
std::string foreignEntry(const std::string& name, const struct stat& info)
{
    if (!isWorkFileName(name)) return "it holds " + name + ", which no run makes";
    if (!S_ISREG(info.st_mode)) return "it holds " + name + ", which is not a regular file";
    if (info.st_uid != ::geteuid()) return "it holds " + name + ", which belongs to another user";
    if (info.st_nlink != 1) return "it holds " + name + ", which has another link";
    return {};
}

// The work files of a locked directory, counted into leftover; or why
// anything else in it makes it no leftover.
std::optional<std::vector<std::string>> workFilesIn(int directoryFd, Leftover* leftover,
                                                    std::string* keptBecause)
{
    std::optional<std::vector<std::string>> names = namesIn(directoryFd);
    if (!names) {
        *keptBecause = "it cannot be read: " + errorText(errno);
        return std::nullopt;
    }
    std::sort(names->begin(), names->end());
    for (const std::string& name : *names) {
        struct stat info {};
        if (::fstatat(directoryFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            *keptBecause = "its " + name + " cannot be read: " + errorText(errno);
            return std::nullopt;
        }
        *keptBecause = foreignEntry(name, info);
        if (!keptBecause->empty()) return std::nullopt;
        if (name == kKeptMarkName) {
            leftover->waitingToBeVerified = true;
            continue;
        }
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
// of the drive root, in name order, while the leftover's lock is held, and
// kept(path, reason) for every other directory named like a work directory.
// Why the root could not be listed, if it could not.
template <typename WithLockHeld, typename Kept>
Errno forEachLeftover(const std::string& driveRoot, WithLockHeld&& withLockHeld, Kept&& kept)
{
    const Descriptor root(::open(driveRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.fd() < 0) return Errno(errno);
    std::optional<std::vector<std::string>> names = namesIn(root.fd());
    if (!names) return Errno(errno);
    std::sort(names->begin(), names->end());
    for (const std::string& name : *names) {
        if (!isWorkDirectoryName(name)) continue;
        const std::string path = joinPath(driveRoot, name);
        const Locked locked = lockOwnDirectory(root.fd(), name);
        if (!locked.directory) {
            kept(path, locked.keptBecause);
            continue;
        }
        Examined examined;
        examined.leftover.path = path;
        std::string keptBecause;
        std::optional<std::vector<std::string>> files =
            workFilesIn(locked.directory->fd(), &examined.leftover, &keptBecause);
        if (!files) {
            kept(path, keptBecause);
            continue;
        }
        examined.files = std::move(*files);
        withLockHeld(root.fd(), locked.directory->fd(), name, examined);
    }
    return {};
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

}  // namespace

std::vector<Leftover> findLeftovers(const std::string& driveRoot)
{
    std::vector<Leftover> found;
    // A root that cannot be listed has no leftovers to name after a run.
    (void)forEachLeftover(
        driveRoot,
        [&](int, int, const std::string&, const Examined& examined) {
            found.push_back(examined.leftover);
        },
        [](const std::string&, const std::string&) {});
    return found;
}

LeftoverCleanup removeLeftovers(const std::string& driveRoot)
{
    LeftoverCleanup cleanup;
    cleanup.rootError = forEachLeftover(
        driveRoot,
        [&](int rootFd, int directoryFd, const std::string& name, const Examined& examined) {
            if (examined.leftover.waitingToBeVerified) {
                cleanup.kept.push_back({examined.leftover.path,
                                        "it holds a capacity check's files waiting to be "
                                        "verified; reading them back removes them"});
                return;
            }
            cleanup.removals.push_back({examined.leftover,
                                        removeLocked(rootFd, directoryFd, name, examined.files)});
        },
        [&](const std::string& path, const std::string& reason) {
            cleanup.kept.push_back({path, reason});
        });
    return cleanup;
}

Errno removeVerifiedLeftover(const std::string& driveRoot, const std::string& path)
{
    Errno result(ENOENT);
    const Errno rootError = forEachLeftover(
        driveRoot,
        [&](int rootFd, int directoryFd, const std::string& name, const Examined& examined) {
            if (examined.leftover.path == path && examined.leftover.waitingToBeVerified)
                result = removeLocked(rootFd, directoryFd, name, examined.files);
        },
        [](const std::string&, const std::string&) {});
    return result.ok() || rootError.ok() ? result : rootError;
}

std::string keptText(const KeptLookAlike& kept)
{
    return withControlsEscaped(kept.path) + ": " + withControlsEscaped(kept.reason);
}

std::string leftoverText(const Leftover& leftover)
{
    return withControlsEscaped(leftover.path) + " (" + std::to_string(leftover.files) +
           (leftover.files == 1 ? " file, " : " files, ") + sizeText(leftover.bytes) + ")" +
           (leftover.waitingToBeVerified ? ", waiting to be verified" : "");
}

}  // namespace velmora
