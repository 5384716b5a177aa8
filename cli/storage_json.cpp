// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/storage_json.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

namespace {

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

void optionalBool(JsonWriter& json, const char* key, const std::optional<bool>& value)
{
    json.Key(key);
    if (value) json.Boolean(*value);
    else json.Null();
}

void strings(JsonWriter& json, const char* key, const std::vector<std::string>& values)
{
    json.Key(key).BeginArray();
    for (const std::string& value : values) json.String(value);
    json.EndArray();
}

void writeDevice(JsonWriter& json, const BlockDevice& device)
{
    json.BeginObject();
    json.Key("kind").String(kindText(device.kind));
    json.Key("name").String(device.name);
    json.Key("dmName").String(device.dmName);
    json.Key("mdLevel").String(device.mdLevel);
    json.PathMember("loopBackingFile", device.loopBackingFile);
    optionalBool(json, "loopDirectIo", device.loopDirectIo);
    json.Key("transport").String(device.transport);
    json.Key("model").String(device.model);
    optionalBool(json, "rotational", device.rotational);
    strings(json, "slaves", device.slaves);
    json.EndObject();
}

}  // namespace

void writeStorageJson(JsonWriter& json, const StorageStack& stack)
{
    json.BeginObject();
    json.Key("description").String(describeStack(stack));
    json.Key("fsType").String(stack.fsType);
    json.Key("family").String(familyText(stack.family));
    json.PathMember("mountPoint", stack.mountPoint);
    json.Key("mountSource").String(stack.mountSource);
    json.Key("mountOptions").String(stack.mountOptions);
    json.Key("fuseSubtype").String(stack.fuseSubtype);
    json.Key("zfsVersion").String(stack.zfsVersion);
    strings(json, "btrfsDevices", stack.btrfsDevices);
    json.Key("overlayUpperFsType").String(stack.overlayUpperFsType);
    json.Key("chain").BeginArray();
    for (const BlockDevice& device : stack.chain) writeDevice(json, device);
    json.EndArray();
    json.EndObject();
}

void writeCacheJson(JsonWriter& json, bool cacheBypassed, const CacheJudgement& cache)
{
    json.Key("cacheBypassed").Boolean(cacheBypassed);
    json.Key("cache").BeginObject();
    json.Key("verdict").String(verdictText(cache.verdict));
    json.Key("reason").String(cache.reason);
    json.EndObject();
}

}  // namespace velmora
