// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What the drive itself moved: the I/O counters of the block devices at the
// bottom of a storage stack (/sys/class/block/NAME/stat), read before and
// after a test, with quiet moments around it that show other processes' I/O,
// which can only add to them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/own_io.h"
#include "engine/storage/storage_stack.h"

namespace velmora {

// The counters of some devices at one moment, added up, with what the
// kernel counted of this process's own I/O then.
struct CounterReading {
    uint64_t readBytes = 0;
    uint64_t writtenBytes = 0;
    int64_t atMs = 0;  // on the monotonic clock
    OwnIo own;
};

// The devices' counters around a test's start or end: a reading, and where
// a quiet moment was watched, a second one that much later.
struct DeviceCounters : CounterReading {
    std::vector<std::string> devices;  // the ones that could be read
    std::optional<CounterReading> later;
};

// What the devices moved in a quiet moment just before or after a test,
// when nothing of the test was moving.
struct QuietMoment {
    uint64_t readBytes = 0;
    uint64_t writtenBytes = 0;
    int64_t ms = 0;
};

// What the devices moved during a test, between the quiet moments before and
// after it.
struct DeviceTraffic {
    std::vector<std::string> devices;  // none: no block device at the bottom to ask
    uint64_t readBytes = 0;
    uint64_t writtenBytes = 0;
    int64_t testMs = 0;
    // nullopt: not watched.
    std::optional<QuietMoment> quietBefore;
    std::optional<QuietMoment> quietAfter;
    // This process's own I/O during the test, where the kernel counted it
    // both times.
    std::optional<uint64_t> ownCgroupReadBytes;
    std::optional<uint64_t> ownCgroupWrittenBytes;
    std::optional<uint64_t> ownProcessReadBytes;
};

// How long a quiet moment before and after each test is watched for other
// I/O: long enough to catch a process that keeps a drive busy, short beside
// a test.
inline constexpr int64_t kQuietMomentMs = 100;

// The devices at the bottom of the stack, as far as it goes: the disks (or
// whatever ends the chain) under the file system, under the overlay's upper
// directory and under loop backing files; never a loop device, whose own
// counters say nothing of where its data lives.
std::vector<std::string> bottomDevices(const StorageStack& stack);
// The same devices, as the stack describes them.
std::vector<const BlockDevice*> bottomBlockDevices(const StorageStack& stack);

// At most how many bytes the bottom devices write for each byte written to
// the file system, by the stack's shape: 2 for a two-way mirror, 1.5 for a
// three-disk RAID 5, 1 for a plain disk; metadata and journal not counted.
double writeCopies(const StorageStack& stack);

// The devices' counters now; a device whose counters cannot be read is left out.
DeviceCounters readDeviceCounters(const std::vector<std::string>& devices,
                                  const SystemRoot& root = {});
// Read now and again after a quiet moment of quietMs; once only where there
// are no devices to watch.
DeviceCounters watchDeviceCounters(const std::vector<std::string>& devices,
                                   const SystemRoot& root = {}, int64_t quietMs = kQuietMomentMs);

DeviceTraffic trafficBetween(const DeviceCounters& before, const DeviceCounters& after);

}  // namespace velmora
