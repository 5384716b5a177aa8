// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What drive discovery asks of the machine, behind an interface so tests can
// answer for a machine that is not there.

#include <optional>
#include <string>

#include "engine/storage/drives_mountinfo.h"

namespace velmora {

class DriveProbe {
public:
    virtual ~DriveProbe() = default;
    // Whether the block device holds removable media: its removable flag is
    // set, or it sits on a USB or MMC bus.
    virtual bool isRemovable(DeviceNumber device) = 0;
    // The device number of a block device node such as /dev/sdb1; nullopt
    // when the path is not a block device.
    virtual std::optional<DeviceNumber> blockDeviceOfNode(const std::string& nodePath) = 0;
    // True when path exists and is not a directory (a file bind mount).
    virtual bool isNonDirectory(const std::string& path) = 0;
    // Whether the user may make a directory in path.
    virtual bool canCreateDirectoryIn(const std::string& path) = 0;
    // The user's home directory, symbolic links resolved; empty when unknown.
    virtual std::string homeDirectory() = 0;
};

// Answers from the running system: sysfs, stat, access and the user database.
class SystemDriveProbe final : public DriveProbe {
public:
    explicit SystemDriveProbe(std::string sysRoot = "/sys");

    bool isRemovable(DeviceNumber device) override;
    std::optional<DeviceNumber> blockDeviceOfNode(const std::string& nodePath) override;
    bool isNonDirectory(const std::string& path) override;
    bool canCreateDirectoryIn(const std::string& path) override;
    std::string homeDirectory() override;

private:
    std::string m_sysRoot;
};

// Whether a sysfs device path (below <sys>/devices) runs through a USB or MMC
// bus, such as .../usb2/2-1/.../block/sdb or .../mmc_host/mmc0/.../mmcblk0.
bool isOnRemovableBus(const std::string& devicePath);

}  // namespace velmora
