// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Which drive a run measured: its model, serial, firmware, capacity,
// interface and form, as far as the system says without root. sysfs first
// (an NVMe controller's attributes, a SCSI or SATA disk's VPD pages, a USB
// device's, virtio's serial); a drive service (udisks2) may fill in what
// sysfs leaves out. What is not told stays empty, never guessed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/storage_stack.h"

namespace velmora {

struct DriveIdentity {
    std::string device;     // the disk's block device: "nvme0n1", "sda", "vda"
    std::string transport;  // as the storage stack names it: "NVMe", "SATA/SCSI", "virtio"
    std::string model;
    std::string vendor;  // where the device names one apart from its model ("WD", "Samsung")
    // The serial number. A run keeps it only where asked: it identifies a
    // person's device. serialHash stays either way, so runs of one drive can
    // be told apart from another of the same model.
    std::string serial;
    std::string serialHash;  // 16 hex digits; "" when no serial is known
    std::string firmware;
    std::optional<uint64_t> capacityBytes;
    std::string interfaceName;  // "NVMe, PCIe 3.0 x4", "SATA 6.0 Gbit/s", "USB 3.2 Gen 1", "virtio"
    std::string form;           // "2.5 inch", "M.2", "removable"; "" where nothing says
    std::optional<uint32_t> rotationRpm;  // 0 for solid state, where the device tells
    std::vector<std::string> sources;     // where the facts came from: "sysfs", "udisks2"
};

// The identity of `disk` (a BlockKind::Disk of a probed stack) from sysfs.
DriveIdentity readDriveIdentity(const BlockDevice& disk, const SystemRoot& root = {});

// The hash of a serial as a run shows it: of the model and serial together,
// so equal serials of two makers do not meet.
std::string serialHashOf(const std::string& model, const std::string& serial);
// Sets the serial and its hash.
void setSerial(DriveIdentity& identity, const std::string& serial);

}  // namespace velmora
