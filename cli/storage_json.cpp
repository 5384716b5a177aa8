// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/storage_json.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

namespace {

// Turns a storage stack, its device traffic and a cache judgement into JSON on the caller's
// writer. writeStorageJson writes one complete object and calls itself for the stacks beneath,
// whereas writeTrafficJson and writeCacheJson only add keys to an object the caller must already
// have open. Enum values become fixed words that readers of the JSON may compare with, so changing
// a word changes the output format.
const char* familyText(FsFamily family)
{
    switch (family) {
    case FsFamily::Local: return "local";
    case FsFamily::Network: return "network";
    case FsFamily::Fuse: return "fuse";
    case FsFamily::Overlay: return "overlay";
    case FsFamily::Zfs: return "zfs";
    case FsFamily::Btrfs: return "btrfs";
    case FsFamily::Memory: return "memory";
    // Unknown leaves the switch to share the final return, which also serves a value outside the
    // enum. Without a default label a compiler can warn when a new family has no case.
    case FsFamily::Unknown: break;
    }
    return "unknown";
}

const char* kindText(BlockKind kind)
{
    switch (kind) {
    case BlockKind::Partition: return "partition";
    case BlockKind::Disk: return "disk";
    case BlockKind::DmCrypt: return "dm-crypt";
    case BlockKind::DmLvm: return "dm-lvm";
    case BlockKind::DmOther: return "dm";
    case BlockKind::Md: return "md";
    case BlockKind::Loop: return "loop";
    case BlockKind::Unknown: break;
    }
    return "unknown";
}

void optionalBool(JsonWriter& json, const char* key, const std::optional<bool>& value)
{
    // The key is written in either case, and null keeps a missing answer apart from false.
    json.key(key);
    if (value) json.boolean(*value);
    else json.null();
}

void strings(JsonWriter& json, const char* key, const std::vector<std::string>& values)
{
    json.key(key).beginArray();
    for (const std::string& value : values) json.string(value);
    json.endArray();
}

const char* busText(LinkBus bus)
{
    switch (bus) {
    case LinkBus::Usb: return "usb";
    case LinkBus::Sata: return "sata";
    case LinkBus::Pcie: return "pcie";
    }
    // Reached only by a value that matches none of the cases, so the function returns text for
    // such a value too.
    return "unknown";
}

void writeLink(JsonWriter& json, const std::optional<DriveLink>& link)
{
    json.key("link");
    // A device without a link gets null under the same key, and the return keeps the lines below
    // from reading an empty optional.
    if (!link) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("bus").string(busText(link->bus));
    json.key("name").string(link->name);
    json.key("rate").string(link->rate);
    json.key("ceilingBytesPerSec").number(static_cast<int64_t>(link->ceilingBytesPerSec));
    json.key("drivesBest").string(link->drivesBest);
    json.endObject();
}

void writeDevice(JsonWriter& json, const BlockDevice& device)
{
    json.beginObject();
    json.key("kind").string(kindText(device.kind));
    json.key("name").string(device.name);
    json.key("dmName").string(device.dmName);
    json.key("mdLevel").string(device.mdLevel);
    json.pathMember("loopBackingFile", device.loopBackingFile);
    optionalBool(json, "loopDirectIo", device.loopDirectIo);
    json.key("transport").string(device.transport);
    json.key("model").string(device.model);
    optionalBool(json, "rotational", device.rotational);
    writeLink(json, device.link);
    strings(json, "slaves", device.slaves);
    // Zero is a real value and is written; a negative one leaves the key out, so a reader must
    // allow for its absence.
    if (device.under >= 0) json.key("under").number(device.under);
    json.endObject();
}

}  // namespace

void writeStorageJson(JsonWriter& json, const StorageStack& stack)
{
    json.beginObject();
    json.key("description").string(describeStack(stack));
    json.key("fsType").string(stack.fsType);
    json.key("family").string(familyText(stack.family));
    json.pathMember("mountPoint", stack.mountPoint);
    json.key("mountSource").string(stack.mountSource);
    json.key("mountOptions").string(stack.mountOptions);
    json.key("fuseSubtype").string(stack.fuseSubtype);
    json.key("zfsVersion").string(stack.zfsVersion);
    strings(json, "btrfsDevices", stack.btrfsDevices);
    json.key("overlayUpperFsType").string(stack.overlayUpperFsType);
    json.key("chain").beginArray();
    // The entries keep the order of the chain, so a reader can rely on positions in the array
    // matching those in the stack.
    for (const BlockDevice& device : stack.chain) writeDevice(json, device);
    json.endArray();
    json.key("under").beginArray();
    // The recursion ends at a stack whose own list is empty. A stack with two such entries gives
    // one object whose array holds two more, all with the same keys.
    for (const StorageStack& under : stack.under) writeStorageJson(json, under);
    json.endArray();
    json.endObject();
}

void writeTrafficJson(JsonWriter& json, const DeviceTraffic& traffic)
{
    strings(json, "devices", traffic.devices);
    json.key("deviceBytesRead");
    // Without a device there is nothing the counter could belong to, so null is written; a 0 would
    // read as a measured absence of traffic. The written bytes follow the same rule.
    if (traffic.devices.empty()) json.null();
    else json.unsignedNumber(traffic.readBytes);
    json.key("deviceBytesWritten");
    if (traffic.devices.empty()) json.null();
    else json.unsignedNumber(traffic.writtenBytes);
}

// The two keys become neighbours in the caller's entry. The flag is written as passed and is not
// derived from the verdict, so the caller must keep the two in agreement.
void writeCacheJson(JsonWriter& json, bool cacheBypassed, const CacheJudgement& cache)
{
    json.key("cacheBypassed").boolean(cacheBypassed);
    json.key("cache").beginObject();
    json.key("verdict").string(verdictText(cache.verdict));
    json.key("reason").string(cache.reason);
    json.endObject();
}

}  // namespace velmora
