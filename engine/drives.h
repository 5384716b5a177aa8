// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The drive list on Linux: one item per mounted file system a user would call
// a drive, read from /proc/self/mountinfo.

#include <string>
#include <vector>

#include "engine/drives_mountinfo.h"
#include "engine/drives_probe.h"

namespace velmora {

// One entry of the drive list.
struct DriveItem {
    std::string rootPath;    // where a run makes its work directory
    std::string mountPoint;
    std::string kind;        // "Hard Disk", "Removable", ...
    std::string fsType;
    DeviceNumber device;
    bool holdsHome = false;  // the user's home directory lies on this filesystem

    // "/ (Hard Disk)", "/home/ann (Hard Disk)".
    std::string ItemText() const { return rootPath + " (" + kind + ")"; }
};

// The drive root of a list item: its text without the " (kind)" suffix;
// "/home/ann (Hard Disk)" gives "/home/ann". Used by the run, the report and
// the default selection alike. Kept inline so the report text needs no
// engine library.
inline std::string DriveRootOfItem(const std::string& itemText)
{
    if (!itemText.empty() && itemText.back() == ')') {
        auto open = itemText.rfind(" (");
        if (open != std::string::npos) return itemText.substr(0, open);
    }
    return itemText;
}

// The drive list of a mount table, ordered by mount path.
// An item's root path is its mount point when the user may create a
// directory there, else the home directory when it lies on that filesystem
// and is writable, else the mount point.
std::vector<DriveItem> DiscoverDrives(const std::string& mountinfo, DriveProbe& probe);

// The drive list of this machine.
std::vector<DriveItem> ListDrives();

// The item to select first: the one holding the home directory, else "/",
// else 0; -1 for an empty list.
int DefaultDriveIndex(const std::vector<DriveItem>& items);

}  // namespace velmora
