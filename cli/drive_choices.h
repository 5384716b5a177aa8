// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The drive list as the runner offers it: the item texts and the default.

#include <cstddef>
#include <string>
#include <vector>

namespace velmora {

struct DriveChoices {
    std::vector<std::string> items;  // item texts, "/home/ann (Hard Disk)"
    size_t defaultIndex = 0;         // meaningful only when items is not empty
};

// The drive list of this machine, as the window fills it.
DriveChoices SystemDriveChoices();

// The item text that stands for a directory given on the command line: its
// drive root (DriveRootOfItem) is the directory itself, whatever it holds.
std::string DirectoryItemText(const std::string& directory);

}  // namespace velmora
