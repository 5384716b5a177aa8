// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/drive_choices.h"

namespace velmora {

DriveChoices SystemDriveChoices()
{
    DriveChoices choices;
    choices.drives = ListDrives();
    const int defaultIndex = DefaultDriveIndex(choices.drives);
    choices.defaultIndex = defaultIndex < 0 ? 0 : static_cast<size_t>(defaultIndex);
    return choices;
}

}  // namespace velmora
