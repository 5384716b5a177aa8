// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The history's file in its folder: what stands at its name, a lock on the
// folder for the few moves, a new file put in place whole, a damaged one moved
// to a name nobody else can take. Never through a symbolic link at the name.

#include <optional>
#include <string>
#include <sys/types.h>

#include "engine/platform/descriptor.h"

namespace velmora {

// Which file a name stood for when it was looked at.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What is at a name: nothing, a regular file (and which), or something else.
struct NameAt {
    enum class Kind { Missing, RegularFile, SymbolicLink, Other, Unreadable } kind = Kind::Missing;
    FileIdentity identity;
    off_t sizeBytes = 0;
    int error = 0;  // for Unreadable
};
NameAt lookAtName(const std::string& path);

// The folder's lock, held while the file at the name is moved aside, so two
// processes that found the same damage move it once. Not held on a file system
// that has no locks (where it is never taken, the moves still replace nothing).
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);

private:
    Descriptor m_folder;
};

// Puts the file at `made` in place at `path` unless something already stands
// there, in which case `made` is removed and that file kept. False with errno
// when neither could be done.
bool placeNewFile(const std::string& made, const std::string& path);

// Moves the file at `path` to `path + ".damaged-" + stamp`, or that name with
// "-2", "-3"… where another is taken, never over a file; its "-wal" and "-shm"
// go with it. The name it took, or nullopt with errno.
std::optional<std::string> moveAsideUnique(const std::string& path, const std::string& stamp);

// The folder of `path` with every symbolic link in it resolved, the file's name
// kept as it is: a history under a linked ~/.local/share is the user's choice, a
// link at the file's own name is not followed.
std::optional<std::string> withFolderResolved(const std::string& path);

}  // namespace velmora
