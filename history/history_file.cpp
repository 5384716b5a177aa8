// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/history_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// Renames `from` to `to` only while nothing stands at `to`. Where the file
// system has no such rename, a hard link does the same (it never replaces);
// where it has neither, a plain rename after a look.
bool renameNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These errors mean that the kernel or file system lacks the operation. Others, such as EEXIST
    // or ENOENT, are its real outcome and go to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return true;
    }
    // Here link works and the name is taken; other errors lead on to the plain rename.
    if (errno == EEXIST) return false;
    struct stat st {};
    // lstat also finds a dangling symbolic link, which stat would report as missing. Its success
    // sets no errno, so EEXIST is set by hand.
    if (lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

NameAt lookAtName(const std::string& path)
{
    NameAt at;
    struct stat st {};
    // ENOENT keeps the default kind, Missing; other failures are Unreadable, so a name that could
    // not be examined is not mistaken for a free one.
    if (lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            at.kind = NameAt::Kind::Unreadable;
            at.error = errno;
        }
        return at;
    }
    at.identity = {st.st_dev, st.st_ino};
    at.sizeBytes = st.st_size;
    at.kind = S_ISREG(st.st_mode)   ? NameAt::Kind::RegularFile
              : S_ISLNK(st.st_mode) ? NameAt::Kind::SymbolicLink
                                    : NameAt::Kind::Other;
    return at;
}

FolderLock::FolderLock(const std::string& folder)
    : m_folder(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    // Waits until another holder lets go. The lock belongs to the open folder, and O_CLOEXEC keeps
    // a program started meanwhile from inheriting it.
    if (m_folder.valid()) flock(m_folder.fd(), LOCK_EX);
}

bool placeNewFile(const std::string& made, const std::string& path)
{
    if (renameNoReplace(made, path)) return true;
    // unlink may overwrite errno, which both the result and the caller depend on.
    const int error = errno;
    unlink(made.c_str());
    errno = error;
    return error == EEXIST;
}

std::optional<std::string> moveAsideUnique(const std::string& path, const std::string& stamp)
{
    const std::string base = path + ".damaged-" + stamp;
    // Tries the plain name, then "-2" up to "-999". A taken name leads to the next; another error
    // ends the search.
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (renameNoReplace(path, aside)) {
            // The companions follow the name the main file won. Their results are ignored, as
            // either may not exist.
            for (const char* part : {"-wal", "-shm"}) renameNoReplace(path + part, aside + part);
            return aside;
        }
        if (errno != EEXIST) return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

std::optional<std::string> withFolderResolved(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return path;
    // For "/h.db" the part before the slash is empty, so the root is named explicitly.
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved)) return std::nullopt;
    std::string out = resolved;
    // realpath returns "/" for the root but no trailing slash for other folders; the check avoids
    // "//h.db".
    if (out.back() != '/') out += '/';
    return out + path.substr(slash + 1);
}

}  // namespace velmora
