// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Sorts mounts into those the drive list shows and names the kind of each.

#include <string>

#include "engine/storage/drives_mountinfo.h"
#include "engine/storage/drives_probe.h"

namespace velmora {

inline constexpr const char* kKindRemovable = "Removable";
inline constexpr const char* kKindHardDisk = "Hard Disk";
inline constexpr const char* kKindRemote = "Remote";
inline constexpr const char* kKindCdRom = "CD-ROM";
inline constexpr const char* kKindRamDisk = "RAM Disk";
inline constexpr const char* kKindUnknown = "???";

// Whether path is directory itself or lies below it, component by component.
bool pathIsUnder(const std::string& path, const std::string& directory);

// Pseudo filesystems, system image mounts and mounts in the system's own
// trees (/proc, /sys, /dev, /run) other than /dev/shm and /run/media.
bool isHiddenMount(const MountEntry& entry);

const char* driveKindOf(const MountEntry& entry, DriveProbe& probe);
// The kind the drive list shows: driveKindOf's, except that a FUSE file
// system the mount table names no further than "fuse" says so, with its
// program where the type names it: "FUSE (bindfs)".
std::string listedKindOf(const MountEntry& entry, DriveProbe& probe);

}  // namespace velmora
