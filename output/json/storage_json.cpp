// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/json/storage_json.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace velmora {

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new family. Until it gets a case, it is written as "unknown".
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

// Keeps three states apart: true, false, and null where the value is not known.
Json optionalBool(const std::optional<bool>& value)
{
    if (value) return *value;
    return nullptr;
}

// LinkBus has no case for an unknown bus here; the last return serves only a value outside the
// three listed.
const char* busText(LinkBus bus)
{
    switch (bus) {
    case LinkBus::Usb: return "usb";
    case LinkBus::Sata: return "sata";
    case LinkBus::Pcie: return "pcie";
    }
    return "unknown";
}

// A device without a link gets null, so "link" is present on every device.
Json linkJson(const std::optional<DriveLink>& link)
{
    if (!link) return nullptr;
    Json json;
    json["bus"] = busText(link->bus);
    json["name"] = link->name;
    json["rate"] = link->rate;
    // The cast makes this a whole number in the JSON, without a fraction or exponent.
    json["ceilingBytesPerSec"] = static_cast<int64_t>(link->ceilingBytesPerSec);
    json["drivesBest"] = link->drivesBest;
    return json;
}

Json deviceJson(const BlockDevice& device)
{
    Json json;
    json["kind"] = kindText(device.kind);
    json["name"] = device.name;
    json["dmName"] = device.dmName;
    json["mdLevel"] = device.mdLevel;
    // Besides the text, setPath may add "loopBackingFileBytes" when the path is not valid UTF-8.
    setPath(json, "loopBackingFile", device.loopBackingFile);
    json["loopDirectIo"] = optionalBool(device.loopDirectIo);
    json["transport"] = device.transport;
    json["model"] = device.model;
    json["firmware"] = device.firmware;
    json["scheduler"] = device.scheduler;
    json["rotational"] = optionalBool(device.rotational);
    json["link"] = linkJson(device.link);
    json["slaves"] = device.slaves;
    // Left out when negative, so a reader must take a missing "under" as none; 0 is a real value
    // and is written.
    if (device.under >= 0) json["under"] = device.under;
    return json;
}

}  // namespace

// Calls itself for each stack in `stack.under`, so the JSON nests as deep as the stacks do. A
// stack with nothing below it ends the recursion with an empty "under" array.
Json storageJson(const StorageStack& stack)
{
    Json json;
    json["description"] = describeStack(stack);
    json["fsType"] = stack.fsType;
    json["family"] = familyText(stack.family);
    setPath(json, "mountPoint", stack.mountPoint);
    json["mountSource"] = stack.mountSource;
    json["mountOptions"] = stack.mountOptions;
    json["fuseSubtype"] = stack.fuseSubtype;
    json["zfsVersion"] = stack.zfsVersion;
    json["btrfsDevices"] = stack.btrfsDevices;
    json["overlayUpperFsType"] = stack.overlayUpperFsType;
    // The chain must be filled before "under" is added: ordered_json keeps its members in a
    // vector, so a new member can move the others and leave this reference dangling.
    Json& chain = json["chain"] = Json::array();
    for (const BlockDevice& device : stack.chain) chain.push_back(deviceJson(device));
    Json& under = json["under"] = Json::array();
    for (const StorageStack& below : stack.under) under.push_back(storageJson(below));
    return json;
}

void setTraffic(Json& test, const DeviceTraffic& traffic)
{
    test["devices"] = traffic.devices;
    // Without devices nothing was counted, and null keeps that apart from a measured 0 bytes.
    test["deviceBytesRead"] = traffic.devices.empty() ? Json() : Json(traffic.readBytes);
    test["deviceBytesWritten"] = traffic.devices.empty() ? Json() : Json(traffic.writtenBytes);
}

void setCache(Json& test, bool cacheBypassed, const CacheJudgement& cache)
{
    test["cacheBypassed"] = cacheBypassed;
    // No member may be added to `test` while this reference is in use, for the same reason as with
    // the chain in storageJson.
    Json& judgement = test["cache"];
    judgement["verdict"] = verdictText(cache.verdict);
    judgement["reason"] = cache.reason;
}

}  // namespace velmora
