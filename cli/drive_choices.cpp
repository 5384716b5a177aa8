// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/drive_choices.h"

namespace velmora {

DriveChoices systemDriveChoices()
{
    DriveChoices choices;
    choices.drives = listDrives();
    const int defaultIndex = defaultDriveIndex(choices.drives);
    choices.defaultIndex = defaultIndex < 0 ? 0 : static_cast<size_t>(defaultIndex);
    return choices;
}

}  // namespace velmora
