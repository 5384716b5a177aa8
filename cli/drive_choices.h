// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The drive list as the runner offers it: the drives and the default.

#include <cstddef>
#include <vector>

#include "engine/storage/drives.h"

namespace velmora {

struct DriveChoices {
    std::vector<DriveItem> drives;
    size_t defaultIndex = 0;  // meaningful only when drives is not empty
};

// The drive list of this machine, as the window fills it.
DriveChoices systemDriveChoices();

}  // namespace velmora
