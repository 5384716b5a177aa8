// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/device_counters.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/storage/storage_stack_sysfs.h"

namespace velmora {

namespace {

// The stat file holds eleven or more numbers; the third counts the sectors
// read, the seventh those written, in units of 512 bytes whatever the device's
// own sector size.
constexpr uint64_t kStatSectorBytes = 512;
// Only a bound on the read: twenty numbers of twenty digits with their separators come to 420
// bytes.
constexpr size_t kStatMaxBytes = 4096;

// Walks the chain as a tree written out depth first, then recurses into the stacks under it. A
// loop device is skipped, but the disks holding its backing file are still found through those
// stacks. Devices are compared by name, so a disk reached along two paths is listed once and its
// counters are not added twice.
void addBottoms(const StorageStack& stack, std::vector<const BlockDevice*>& devices)
{
    const std::vector<BlockDevice>& chain = stack.chain;
    for (size_t i = 0; i < chain.size(); ++i) {
        // An entry has children exactly when the next one is deeper: with depths 0, 1, 1 the first
        // is a parent and the other two are bottoms.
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

// The pointers lead into the chains of the stack passed in, so they hold only while that stack
// lives and its chains are not changed.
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

// Adds up the devices that answer and lists them in the order asked; the list tells trafficBetween
// whether two sums cover the same devices.
DeviceCounters readDeviceCounters(const std::vector<std::string>& devices, const SystemRoot& root)
{
    const stack::SysReader reader(root);
    DeviceCounters counters;
    for (const std::string& name : devices) {
        // The name becomes one component of a path, so a name that would lead to another directory
        // is left out.
        if (name.find('/') != std::string::npos || name == "." || name == "..") continue;
        const std::optional<std::string> text =
            stack::SysReader::readFile(reader.sysPath("class/block/" + name + "/stat"),
                                       kStatMaxBytes);
        if (!text) continue;
        std::istringstream fields(*text);
        uint64_t values[7] = {};
        bool complete = true;
        // After the first field that fails to parse, complete stays false and the device is
        // dropped whole, so a short line never adds reads without writes.
        for (uint64_t& value : values) complete = complete && static_cast<bool>(fields >> value);
        if (!complete) continue;
        counters.devices.push_back(name);
        counters.readBytes += values[2] * kStatSectorBytes;
        counters.writtenBytes += values[6] * kStatSectorBytes;
    }
    counters.atMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    counters.own = readOwnIo(counters.devices, root);
    return counters;
}

DeviceCounters watchDeviceCounters(const std::vector<std::string>& devices, const SystemRoot& root,
                                   int64_t quietMs)
{
    DeviceCounters counters = readDeviceCounters(devices, root);
    if (counters.devices.empty()) return counters;
    std::this_thread::sleep_for(std::chrono::milliseconds(quietMs));
    DeviceCounters later = readDeviceCounters(devices, root);
    // Sums over different devices cannot be subtracted, so the second reading is kept only when
    // the same ones answered. The assignment keeps just the CounterReading part, without the
    // device list.
    if (later.devices == counters.devices) counters.later = later;
    return counters;
}

// The readings lie in time as before, before.later, the test, after, after.later. With read
// counters of 100, 110, 510 and 515 bytes, the quiet moments get 10 and 5 and the test gets 400.
DeviceTraffic trafficBetween(const DeviceCounters& before, const DeviceCounters& after)
{
    DeviceTraffic traffic;
    // Devices that answered every time; a counter that went back (a device
    // that came and went) counts as nothing moved.
    if (before.devices != after.devices) return traffic;
    // The values are unsigned, so a plain subtraction of a counter that went back would wrap to a
    // huge figure.
    const auto moved = [](uint64_t from, uint64_t to) { return to >= from ? to - from : 0; };
    const auto ownMoved = [&](std::optional<uint64_t> from, std::optional<uint64_t> to) {
        return from && to ? std::optional<uint64_t>(moved(*from, *to)) : std::nullopt;
    };
    // The test is counted from the end of the quiet moment where one was watched, otherwise from
    // the single reading.
    const CounterReading& start = before.later ? *before.later : before;
    traffic.devices = after.devices;
    traffic.readBytes = moved(start.readBytes, after.readBytes);
    traffic.writtenBytes = moved(start.writtenBytes, after.writtenBytes);
    traffic.testMs = std::max<int64_t>(after.atMs - start.atMs, 0);
    const auto quiet = [&](const CounterReading& first, const CounterReading& second) {
        return QuietMoment{moved(first.readBytes, second.readBytes),
                           moved(first.writtenBytes, second.writtenBytes),
                           std::max<int64_t>(second.atMs - first.atMs, 0)};
    };
    if (before.later) traffic.quietBefore = quiet(before, *before.later);
    if (after.later) traffic.quietAfter = quiet(after, *after.later);
    traffic.ownCgroupReadBytes = ownMoved(start.own.cgroupReadBytes, after.own.cgroupReadBytes);
    traffic.ownCgroupWrittenBytes =
        ownMoved(start.own.cgroupWrittenBytes, after.own.cgroupWrittenBytes);
    traffic.ownProcessReadBytes = ownMoved(start.own.processReadBytes, after.own.processReadBytes);
    return traffic;
}

// Each level over several devices may write every byte to each of them (a
// mirror), unless it is known to spread them (md's raid0 and linear) or to
// add parity (raid4, 5, 6).
double writeCopies(const StorageStack& stack)
{
    const std::vector<BlockDevice>& chain = stack.chain;
    // Returns the copies made by the subtree at index at, and sets *next to the first entry past
    // it. The loop over children relies on that to step from sibling to sibling.
    std::function<double(size_t, size_t*)> copiesFrom = [&](size_t at, size_t* next) {
        const BlockDevice& device = chain[at];
        std::vector<double> children;
        size_t child = at + 1;
        while (child < chain.size() && chain[child].depth > device.depth)
            children.push_back(copiesFrom(child, &child));
        *next = child;
        // A loop device at the end of the chain writes to no disk itself; its copies come from the
        // stack of its backing file, weighed in below.
        if (children.empty()) return device.kind == BlockKind::Loop ? 0.0 : 1.0;
        const double most = *std::max_element(children.begin(), children.end());
        double all = 0;
        for (const double copies : children) all += copies;
        if (device.kind != BlockKind::Md || children.size() < 2) return all;
        const double members = static_cast<double>(children.size());
        // A striped byte lands on one member only, so the costliest member sets the bound: a
        // two-way mirror beside a plain disk gives 2.
        if (device.mdLevel == "raid0" || device.mdLevel == "linear") return most;
        // Parity adds one member's worth to the rest: three plain disks give 1 * 3 / 2 = 1.5.
        if (device.mdLevel == "raid4" || device.mdLevel == "raid5")
            return most * members / (members - 1);
        // Two members' worth of parity: four plain disks give 1 * 4 / 2 = 2. With only two members
        // the divisor would be zero, so that case falls through to the sum.
        if (device.mdLevel == "raid6" && members > 2) return most * members / (members - 2);
        return all;
    };
    double copies = 0;
    // Each pass handles one top-level entry with all below it and moves past it; several such
    // entries add up as if each got every byte.
    for (size_t at = 0; at < chain.size();) copies += copiesFrom(at, &at);
    double most = copies;
    // The largest stack counts, not the sum. The floor of 1 covers an empty chain, or one that
    // ends in a loop device.
    for (const StorageStack& under : stack.under) most = std::max(most, writeCopies(under));
    return std::max(most, 1.0);
}

}  // namespace velmora
