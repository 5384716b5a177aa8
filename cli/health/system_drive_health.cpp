// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/health/system_drive_health.h"

#include "cli/health/smartctl_health.h"

namespace velmora {

// Reads drive health from udisks2 and turns to smartctl if that gives none, so smartctl is not
// started when the first answers.
void SystemDriveHealth::completeIdentity(DriveIdentity& identity)
{
    m_udisks.completeIdentity(identity);
}

DriveHealth SystemDriveHealth::readHealth(const DriveIdentity& identity)
{
    std::string udisksWhy;
    if (std::optional<DriveHealth> health = m_udisks.readHealth(identity, &udisksWhy))
        return *health;
    std::string smartctlWhy;
    if (std::optional<DriveHealth> health =
            readSmartctlHealth(m_smartctl, identity.device, &smartctlWhy))
        return *health;
    // Neither source answered: the result carries no figures, just both reasons in order, for the
    // caller to show.
    DriveHealth health;
    health.unreadable = "health not readable as this user: " + udisksWhy + "; " + smartctlWhy;
    return health;
}

}  // namespace velmora
