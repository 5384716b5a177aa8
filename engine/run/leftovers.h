// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Work directories that an earlier run could not remove (it was killed, the
// power went, the drive hung): found in a drive's root path, named and
// removed on request. A directory counts only when everything about it says
// a run of this user made it and none is using it; anything else is left
// exactly as it is.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/error_number.h"

namespace velmora {

// The file that marks a work directory left on purpose: a capacity check's
// files kept to be read back after the drive was unplugged. Such a
// directory is named "waiting to be verified" and never removed with the
// others; only the read-back of its files removes it.
inline constexpr char kKeptMarkName[] = "VELMORA.KEPT";

struct Leftover {
    std::string path;                  // the work directory
    uint32_t files = 0;                // the VELMORA.* files in it
    uint64_t bytes = 0;                // their lengths added up
    bool waitingToBeVerified = false;  // it holds kKeptMarkName
};

// The leftovers in driveRoot, by name. A directory is one when all of this
// holds: its name is TRUSKEL. and eight hexadecimal digits as a run writes
// them, it is a directory (not a link to one) owned by this process's user
// with mode 0700, nothing is in it but regular files of the same owner with
// one link each, named exactly as a run names its files (VELMORA. and eight
// hexadecimal digits, or VELMORA.000, VELMORA.001, ..., or the kept mark), and no process
// holds its lock (a run holds it for its whole length). The names are what
// vouches for a file where owner and mode are not real (vfat, exfat, ntfs,
// many FUSE file systems show every file as the mounting user's). A drive
// root that cannot be read has none.
std::vector<Leftover> findLeftovers(const std::string& driveRoot);

struct LeftoverRemoval {
    Leftover leftover;  // as it was found
    Errno error;        // ok when it is gone
};

// A directory named like a work directory that is no leftover, and why.
struct KeptLookAlike {
    std::string path;
    std::string reason;  // "it holds VELMORA.TXT, which no run makes"
};

struct LeftoverCleanup {
    std::vector<LeftoverRemoval> removals;
    std::vector<KeptLookAlike> kept;
    Errno rootError;  // why the drive root could not be listed; ok when it was
};

// Removes the leftovers of driveRoot: each directory is looked at again while
// its lock is held, and its files and then itself are removed only if it
// still meets every condition and is not waiting to be verified; one that
// does not is kept, with its reason.
LeftoverCleanup removeLeftovers(const std::string& driveRoot);

// Removes the one leftover of driveRoot at `path` that is waiting to be
// verified, looked at again under its lock as removeLeftovers does; ENOENT
// when there is no such leftover there (any more).
Errno removeVerifiedLeftover(const std::string& driveRoot, const std::string& path);

// "/media/usb/TRUSKEL.0A1B2C3D: it holds VELMORA.TXT, which no run makes".
std::string keptText(const KeptLookAlike& kept);

// "/media/usb/TRUSKEL.0A1B2C3D (1 file, 100 MB)", and ", waiting to be
// verified" for a kept capacity check.
std::string leftoverText(const Leftover& leftover);

}  // namespace velmora
