// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What the drive itself moved: the I/O counters of the block devices at the
// bottom of a storage stack (/sys/class/block/NAME/stat), read before and
// after a test. Other processes can only add to them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/storage_stack.h"

namespace velmora {

// The counters of some devices at one moment, added up.
struct DeviceCounters {
    std::vector<std::string> devices;  // the ones that could be read
    uint64_t readBytes = 0;
    uint64_t writtenBytes = 0;
};

// What the devices moved between two readings.
struct DeviceTraffic {
    std::vector<std::string> devices;  // none: no block device at the bottom to ask
    uint64_t readBytes = 0;
    uint64_t writtenBytes = 0;
};

// The devices at the bottom of the stack, as far as it goes: the disks (or
// whatever ends the chain) under the file system, under the overlay's upper
// directory and under loop backing files; never a loop device, whose own
// counters say nothing of where its data lives.
std::vector<std::string> bottomDevices(const StorageStack& stack);
// The same devices, as the stack describes them.
std::vector<const BlockDevice*> bottomBlockDevices(const StorageStack& stack);

// The devices' counters now; a device whose counters cannot be read is left out.
DeviceCounters readDeviceCounters(const std::vector<std::string>& devices,
                                  const SystemRoot& root = {});

DeviceTraffic trafficBetween(const DeviceCounters& before, const DeviceCounters& after);

}  // namespace velmora
