// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The drive list on Linux: one item per mounted file system a user would call
// a drive, read from /proc/self/mountinfo.

#include <string>
#include <vector>

#include "engine/storage/drives_mountinfo.h"
#include "engine/storage/drives_probe.h"

namespace velmora {

// One entry of the drive list.
struct DriveItem {
    std::string rootPath;  // where a run makes its work directory
    std::string mountPoint;
    std::string kind;  // "Hard Disk", "Removable", ...
    std::string fsType;
    DeviceNumber device;
    bool holdsHome = false;  // the user's home directory lies on this filesystem

    // What the drive list shows: "/ (Hard Disk)", "/home/ann (Hard Disk)".
    // Made from the drive, never read back.
    std::string itemText() const { return rootPath + " (" + kind + ")"; }
};

// The drive list of a mount table, ordered by mount path.
// An item's root path is its mount point when the user may create a
// directory there, else the home directory when it lies on that filesystem
// and is writable, else the mount point.
std::vector<DriveItem> discoverDrives(const std::string& mountinfo, DriveProbe& probe);

// The drive list of this machine.
std::vector<DriveItem> listDrives();

// The item to select first: the one holding the home directory, else "/",
// else 0; -1 for an empty list.
int defaultDriveIndex(const std::vector<DriveItem>& items);

}  // namespace velmora
