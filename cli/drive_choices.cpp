// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/drive_choices.h"

#include "engine/drives.h"

namespace velmora {

DriveChoices SystemDriveChoices()
{
    const std::vector<DriveItem> drives = ListDrives();
    DriveChoices choices;
    for (const DriveItem& drive : drives) choices.items.push_back(drive.ItemText());
    const int defaultIndex = DefaultDriveIndex(drives);
    choices.defaultIndex = defaultIndex < 0 ? 0 : static_cast<size_t>(defaultIndex);
    return choices;
}

std::string DirectoryItemText(const std::string& directory)
{
    // DriveRootOfItem cuts the last " (...)" of a text ending in ')', so the
    // suffix keeps a directory named "/x (y)" whole.
    return directory + " (Directory)";
}

}  // namespace velmora
