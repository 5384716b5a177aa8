// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The interface between the host and a disk, read from sysfs: a USB port, a
// SATA link or a PCIe link, and the most data it can carry once its line code
// is paid for. Nothing faster than that can be the drive.

#include <optional>
#include <string>

namespace velmora {

namespace stack {
class SysReader;
}

enum class LinkBus { Usb, Sata, Pcie };

struct DriveLink {
    LinkBus bus = LinkBus::Usb;
    std::string name;  // "USB 2.0", "SATA", "PCIe 3.0 x2"
    std::string rate;  // the signalling rate: "480 Mbit/s", "6.0 Gbit/s", "8.0 GT/s x2"
    double ceilingBytesPerSec = 0;  // the most payload the link carries
    // What the drive itself could use where the link runs slower: "x4",
    // "4.0 x4", "USB 3.2"; "" when the link runs at the drive's best or that
    // is not known.
    std::string drivesBest;
};

// The link of the disk whose /sys directory (resolved) is `diskDirectory`,
// found by walking up its ancestors: the USB device for "USB", the ATA port
// for "SATA/SCSI", the PCI function for "NVMe"; none for other transports or
// when sysfs does not tell.
std::optional<DriveLink> readDriveLink(const stack::SysReader& reader,
                                       const std::string& diskDirectory,
                                       const std::string& transport);

// "PCIe 3.0 x2 of x4", "USB 2.0 of USB 3.2", "SATA 6.0 Gbit/s".
std::string linkText(const DriveLink& link);

}  // namespace velmora
