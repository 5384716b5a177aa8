// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/device_counters.h"

#include <algorithm>
#include <sstream>

#include "engine/storage/storage_stack_sysfs.h"

namespace velmora {

namespace {

// The stat file holds eleven or more numbers; the third counts the sectors
// read, the seventh those written, in units of 512 bytes whatever the device's
// own sector size.
constexpr uint64_t kStatSectorBytes = 512;
constexpr size_t kStatMaxBytes = 4096;

void addBottoms(const StorageStack& stack, std::vector<const BlockDevice*>& devices)
{
    const std::vector<BlockDevice>& chain = stack.chain;
    for (size_t i = 0; i < chain.size(); ++i) {
        const bool hasChild = i + 1 < chain.size() && chain[i + 1].depth > chain[i].depth;
        if (hasChild || chain[i].kind == BlockKind::Loop || chain[i].name.empty()) continue;
        const bool known =
            std::any_of(devices.begin(), devices.end(),
                        [&](const BlockDevice* device) { return device->name == chain[i].name; });
        if (!known) devices.push_back(&chain[i]);
    }
    for (const StorageStack& under : stack.under) addBottoms(under, devices);
}

}  // namespace

std::vector<const BlockDevice*> bottomBlockDevices(const StorageStack& stack)
{
    std::vector<const BlockDevice*> devices;
    addBottoms(stack, devices);
    return devices;
}

std::vector<std::string> bottomDevices(const StorageStack& stack)
{
    std::vector<std::string> names;
    for (const BlockDevice* device : bottomBlockDevices(stack)) names.push_back(device->name);
    return names;
}

DeviceCounters readDeviceCounters(const std::vector<std::string>& devices, const SystemRoot& root)
{
    const stack::SysReader reader(root);
    DeviceCounters counters;
    for (const std::string& name : devices) {
        if (name.find('/') != std::string::npos || name == "." || name == "..") continue;
        const std::optional<std::string> text =
            stack::SysReader::readFile(reader.sysPath("class/block/" + name + "/stat"),
                                       kStatMaxBytes);
        if (!text) continue;
        std::istringstream fields(*text);
        uint64_t values[7] = {};
        bool complete = true;
        for (uint64_t& value : values) complete = complete && static_cast<bool>(fields >> value);
        if (!complete) continue;
        counters.devices.push_back(name);
        counters.readBytes += values[2] * kStatSectorBytes;
        counters.writtenBytes += values[6] * kStatSectorBytes;
    }
    return counters;
}

DeviceTraffic trafficBetween(const DeviceCounters& before, const DeviceCounters& after)
{
    DeviceTraffic traffic;
    // Devices that answered both times; a counter that went back (a device
    // that came and went) counts as nothing moved.
    if (before.devices != after.devices) return traffic;
    traffic.devices = after.devices;
    traffic.readBytes =
        after.readBytes >= before.readBytes ? after.readBytes - before.readBytes : 0;
    traffic.writtenBytes =
        after.writtenBytes >= before.writtenBytes ? after.writtenBytes - before.writtenBytes : 0;
    return traffic;
}

}  // namespace velmora
