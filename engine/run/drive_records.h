// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The drives under a run, each with its identity and its health at the
// start, and for a run that proves its writes (the sustained write, the
// capacity check) its health after them and what the drive's own counter
// says of them.

#include <optional>
#include <string>
#include <vector>

#include "engine/storage/drive_health.h"
#include "engine/storage/drive_identity.h"
#include "engine/storage/storage_stack.h"

namespace velmora {

struct DriveRecord {
    DriveIdentity identity;
    DriveHealth health;                    // read as the run started
    std::optional<DriveHealth> after;      // read after the run's writes, where a kind proves them
    std::optional<DriveWriteProof> proof;  // what the drive counted of them
};

// How a run reads its drives: where sysfs lies, who reads their health, and
// whether the serial may be kept (else only its hash).
struct DriveReading {
    SystemRoot root{};
    DriveHealthSource* health = nullptr;  // nullptr: health is not read
    bool keepSerial = false;
};

// The disks at the bottom of `stack`, each with its identity and health now.
// Where none can be read, a device that reports none (virtio, Xen, network
// and RAM block devices) says so rather than the service's reason.
std::vector<DriveRecord> readDriveRecords(const StorageStack& stack, const DriveReading& reading);

// After `runBytes` were written: each drive's health again and what its own
// data-written counter moved.
void proveDriveWrites(std::vector<DriveRecord>& drives, const DriveReading& reading,
                      uint64_t runBytes);

// Why a disk of this transport has no health to read ("virtio disks report
// none"); "" for one that may.
std::string healthlessReason(const std::string& transport);

}  // namespace velmora
