// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// How the runner reads a drive's health: udisks2 first, as desktop disk
// tools do without root, else smartctl where this user may open the device,
// else the reasons both gave. One sd-bus connection for the whole run; no Qt,
// so a window can read through it on its run's worker as well.

#include <string>

#include "cli/health/udisks_drives.h"
#include "engine/storage/drive_health.h"

namespace velmora {

class SystemDriveHealth final : public DriveHealthSource {
public:
    explicit SystemDriveHealth(std::string smartctl = "smartctl") : m_smartctl(std::move(smartctl))
    {
    }

    void completeIdentity(DriveIdentity& identity) override;
    DriveHealth readHealth(const DriveIdentity& identity) override;

private:
    UdisksDrives m_udisks;
    std::string m_smartctl;
};

}  // namespace velmora
