// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A drive's identity and health from udisks2 on the system bus, as desktop
// disk tools read them without root: the block device's drive
// (org.freedesktop.UDisks2.Drive), its ATA SMART (Drive.Ata, every version)
// and its NVMe health (NVMe.Controller, udisks2 2.10 on). Through sd-bus,
// which finds the bus as every client does (DBUS_SYSTEM_BUS_ADDRESS, else
// the system's socket). Blocking calls with a timeout: for the run's worker,
// never a window's thread.

#include <memory>
#include <optional>
#include <string>

#include "engine/storage/drive_health.h"

struct sd_bus;

namespace velmora {

class UdisksDrives {
public:
    UdisksDrives();
    ~UdisksDrives();
    UdisksDrives(const UdisksDrives&) = delete;
    UdisksDrives& operator=(const UdisksDrives&) = delete;

    // What udisks2 knows of the drive and sysfs did not tell.
    void completeIdentity(DriveIdentity& identity);
    // The drive's health, asking udisks2 to read it from the drive first
    // (where it may without asking the user); nullopt with the reason in
    // `why` when udisks2 has none for it.
    std::optional<DriveHealth> readHealth(const DriveIdentity& identity, std::string* why);

private:
    std::string drivePathOf(const std::string& device, std::string* why);
    bool connect(std::string* why);

    struct BusClose {
        void operator()(sd_bus* bus) const;
    };
    std::unique_ptr<sd_bus, BusClose> m_bus;
    std::string m_connectError;
    bool m_tried = false;
};

// udisks2's object path of a block device: its name with every byte but
// letters and digits as "_" and two hex digits ("dm-0" is "dm_2d0").
std::string udisksBlockPath(const std::string& device);

}  // namespace velmora
