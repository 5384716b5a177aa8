// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/storage_stack.h"

#include <sys/vfs.h>

#include <algorithm>

#include "engine/platform/paths.h"
#include "engine/storage/storage_stack_sysfs.h"

namespace velmora {
namespace {

using stack::SysReader;

// The mount table of a busy machine is a few hundred kilobytes at most.
constexpr size_t kMountTableMaxBytes = 16u << 20;

bool isNetworkType(const std::string& type)
{
    static const char* const kTypes[] = {"nfs", "nfs4", "cifs", "smb3", "9p", "ceph", "glusterfs"};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

FsFamily familyOf(const std::string& type, bool hasBlockDevice)
{
    if (isNetworkType(type)) return FsFamily::Network;
    if (type == "fuseblk" || type == "fuse" || type.starts_with("fuse.")) return FsFamily::Fuse;
    if (type == "overlay") return FsFamily::Overlay;
    if (type == "zfs") return FsFamily::Zfs;
    if (type == "btrfs") return FsFamily::Btrfs;
    if (type == "tmpfs" || type == "ramfs") return FsFamily::Memory;
    return hasBlockDevice ? FsFamily::Local : FsFamily::Unknown;
}

std::string joinOptions(const MountEntry& mount)
{
    if (mount.superOptions.empty()) return mount.options;
    if (mount.options.empty()) return mount.superOptions;
    return mount.options + "," + mount.superOptions;
}

// The value of "key=" in a comma-separated option list; "" when it is absent.
std::string optionValue(const std::string& options, const std::string& key)
{
    size_t start = 0;
    while (start <= options.size()) {
        size_t end = options.find(',', start);
        if (end == std::string::npos) end = options.size();
        const std::string option = options.substr(start, end - start);
        if (option.starts_with(key + "=")) return option.substr(key.size() + 1);
        start = end + 1;
    }
    return {};
}

std::string resolvedDirectory(const std::string& directory, const SystemRoot& root)
{
    if (!root.path.empty()) return directory;
    const std::string resolved = realPath(directory);
    return resolved.empty() ? directory : resolved;
}

// The mounts but the overlay itself: its upper directory lies elsewhere, even
// where its path runs through the overlay's mount point.
std::vector<MountEntry> mountsBut(const std::vector<MountEntry>& mounts, const MountEntry& overlay)
{
    std::vector<MountEntry> others;
    for (const MountEntry& entry : mounts) {
        if (entry.mountId != overlay.mountId || entry.mountPoint != overlay.mountPoint)
            others.push_back(entry);
    }
    return others;
}

// A loop's backing file without " (deleted)"; "" when it is not a path.
std::string backingPath(const BlockDevice& loop)
{
    std::string file = loop.loopBackingFile;
    const std::string deleted = " (deleted)";
    if (file.size() > deleted.size() && file.ends_with(deleted))
        file.resize(file.size() - deleted.size());
    return !file.empty() && file[0] == '/' ? file : std::string();
}

// Stacks inside stacks (a loop over a file on an overlay over a loop ...)
// end here; a real one is a few levels deep.
constexpr unsigned kMaxLevels = 8;

// The btrfs file system a mount shows: its devices' links in /sys/fs/btrfs.
// The one whose devices include the mount's source, or the only one there is.
std::vector<std::string> btrfsDeviceLinks(const SysReader& reader, const std::string& source)
{
    const std::string sourceName = baseName(source);
    const std::string fsDir = reader.sysPath("fs/btrfs");
    std::vector<std::vector<std::string>> filesystems;
    for (const std::string& uuid : SysReader::listDirectory(fsDir)) {
        const std::string devicesDir = fsDir + "/" + uuid + "/devices";
        std::vector<std::string> links;
        bool holdsSource = false;
        for (const std::string& name : SysReader::listDirectory(devicesDir)) {
            links.push_back(devicesDir + "/" + name);
            holdsSource = holdsSource || name == sourceName ||
                          SysReader::readAttribute(links.back() + "/dm/name") == sourceName;
        }
        if (links.empty()) continue;  // "features" and the like
        if (holdsSource) return links;
        filesystems.push_back(std::move(links));
    }
    return filesystems.size() == 1 ? filesystems.front() : std::vector<std::string>();
}

void readBtrfs(const SysReader& reader, stack::BlockChainReader& chains, StorageStack& result)
{
    const std::vector<std::string> links = btrfsDeviceLinks(reader, result.mountSource);
    for (const std::string& link : links) result.btrfsDevices.push_back(baseName(link));
    // A btrfs mount's own number is an anonymous one; its devices tell the chain.
    if (!result.chain.empty()) return;
    for (const std::string& link : links) {
        for (BlockDevice& device : chains.chainFrom(link))
            result.chain.push_back(std::move(device));
    }
}

// Only when the mount table cannot tell: the file system's type from statfs.
std::string typeFromStatfs(const std::string& directory)
{
    struct Magic {
        unsigned long value;
        const char* type;
    };
    static const Magic kMagics[] = {
        {0x9123683E, "btrfs"}, {0x01021994, "tmpfs"}, {0x858458F6, "ramfs"},   {0x58465342, "xfs"},
        {0x6969, "nfs"},       {0x2FC12FC1, "zfs"},   {0x794C7630, "overlay"}, {0xFF534D42, "cifs"},
        {0xFE534D42, "smb3"},  {0xF2F52010, "f2fs"},  {0x4D44, "vfat"},        {0x65735546, "fuse"},
    };
    struct statfs info {};
    if (statfs(directory.c_str(), &info) != 0) return {};
    for (const Magic& magic : kMagics) {
        if (static_cast<unsigned long>(info.f_type) == magic.value) return magic.type;
    }
    return {};
}

StorageStack probeLevel(const SysReader& reader, const std::vector<MountEntry>& mounts,
                        const std::string& path, bool realSystem, unsigned level);

// The file systems without a block device under the loops of the chain.
void followLoops(const SysReader& reader, const std::vector<MountEntry>& mounts,
                 StorageStack& result, bool realSystem, unsigned level)
{
    for (BlockDevice& device : result.chain) {
        const std::string file =
            device.kind == BlockKind::Loop ? backingPath(device) : std::string();
        if (file.empty()) continue;
        const MountEntry* mount = stack::findMountOf(mounts, file);
        if (!mount || mount->device.major != 0) continue;  // on a block device: the chain goes on
        device.under = static_cast<int>(result.under.size());
        result.under.push_back(probeLevel(reader, mounts, parentDirectory(file), realSystem,
                                          level + 1));
    }
}

StorageStack probeLevel(const SysReader& reader, const std::vector<MountEntry>& mounts,
                        const std::string& path, bool realSystem, unsigned level)
{
    StorageStack result;
    const MountEntry* mount = stack::findMountOf(mounts, path);
    if (!mount) {
        if (realSystem) result.fsType = typeFromStatfs(path);
        result.family = familyOf(result.fsType, false);
        return result;
    }

    result.fsType = mount->fsType;
    result.mountPoint = mount->mountPoint;
    result.device = mount->device;
    result.mountSource = mount->source;
    result.mountOptions = joinOptions(*mount);
    stack::BlockChainReader chains(reader, mounts);
    result.chain = chains.chainOf(mount->device);
    // Major 0 is the kernel's anonymous numbers: no block device behind those.
    result.family = familyOf(result.fsType, !result.chain.empty() || mount->device.major != 0);

    switch (result.family) {
    case FsFamily::Fuse:
        if (result.fsType.starts_with("fuse.")) result.fuseSubtype = result.fsType.substr(5);
        break;
    case FsFamily::Overlay: {
        const std::string upper = optionValue(result.mountOptions, "upperdir");
        if (upper.empty() || upper[0] != '/' || level >= kMaxLevels) break;
        result.under.push_back(probeLevel(reader, mountsBut(mounts, *mount), upper, realSystem,
                                          level + 1));
        result.overlayUpperFsType = result.under.back().fsType;
        break;
    }
    case FsFamily::Zfs:
        result.zfsVersion = SysReader::readAttribute(reader.sysPath("module/zfs/version"));
        break;
    case FsFamily::Btrfs: readBtrfs(reader, chains, result); break;
    default: break;
    }
    if (level < kMaxLevels) followLoops(reader, mounts, result, realSystem, level);
    return result;
}

}  // namespace

StorageStack probeStorageStack(const std::string& directory, const SystemRoot& root)
{
    const SysReader reader(root);
    const std::optional<std::string> table =
        SysReader::readFile(reader.procPath("self/mountinfo"), kMountTableMaxBytes);
    const std::vector<MountEntry> mounts = parseMountInfo(table.value_or(std::string()));
    return probeLevel(reader, mounts, resolvedDirectory(directory, root), root.path.empty(), 0);
}

}  // namespace velmora
