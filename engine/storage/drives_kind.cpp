// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/drives_kind.h"

#include <algorithm>
#include <string_view>

namespace velmora {
namespace {

// Types are matched whole: a FUSE type is hidden only when its full "fuse.x" name stands here, and
// a plain "fuse" mount is not.
constexpr std::string_view kHiddenTypes[] = {
    "proc",       "sysfs",       "cgroup",        "cgroup2",        "devpts", "devtmpfs",
    "debugfs",    "tracefs",     "securityfs",    "pstore",         "bpf",    "configfs",
    "fusectl",    "hugetlbfs",   "mqueue",        "binfmt_misc",    "autofs", "efivarfs",
    "rpc_pipefs", "nsfs",        "selinuxfs",     "squashfs",       "erofs",  "nfsd",
    "fuse.lxcfs", "fuse.portal", "fuse.snapfuse", "fuse.gvfsd-fuse"};

constexpr std::string_view kRemoteTypes[] = {
    "nfs",       "nfs4",        "cifs",           "smb3",       "smbfs",       "9p",      "ceph",
    "fuse.ceph", "glusterfs",   "fuse.glusterfs", "fuse.sshfs", "sshfs",       "afs",     "ncpfs",
    "lustre",    "fuse.rclone", "fuse.s3fs",      "davfs",      "fuse.davfs2", "virtiofs"};

constexpr std::string_view kRamTypes[] = {"tmpfs", "ramfs"};
constexpr std::string_view kCdTypes[] = {"iso9660", "udf"};

// System trees whose mounts are hidden.
constexpr std::string_view kSystemTrees[] = {"/proc", "/sys", "/dev", "/run"};

template <size_t N>
bool contains(const std::string_view (&table)[N], std::string_view value)
{
    // The comparison is exact, with no prefixes and no folding of case.
    return std::ranges::find(table, value) != std::end(table);
}

}  // namespace

bool pathIsUnder(const std::string& path, const std::string& directory)
{
    // The root needs its own case: the test below would look for a slash at index 1, which "/home"
    // does not have.
    if (directory == "/") return path.starts_with('/');
    // The character after the prefix must be a slash, so "/run/media" is under "/run" but
    // "/runner" is not. `directory` must therefore come without a trailing slash.
    return path.starts_with(directory) &&
           (path.size() == directory.size() || path[directory.size()] == '/');
}

bool isHiddenMount(const MountEntry& entry)
{
    if (contains(kHiddenTypes, entry.fsType)) return true;
    // A container's root is an overlay; other overlays are container layers.
    if (entry.fsType == "overlay" && entry.mountPoint != "/") return true;
    const std::string& path = entry.mountPoint;
    // This exception has to come before the search of the system trees, since both paths lie
    // inside them. The directory /run/media itself falls through and is hidden as part of /run. A
    // hidden type stays hidden even here, as it was tested first.
    if (path == "/dev/shm" || (pathIsUnder(path, "/run/media") && path != "/run/media")) {
        return false;
    }
    return std::ranges::any_of(kSystemTrees, [&](std::string_view tree) {
        return pathIsUnder(path, std::string(tree));
    });
}

std::string listedKindOf(const MountEntry& entry, DriveProbe& probe)
{
    std::string kind = driveKindOf(entry, probe);
    const std::string& type = entry.fsType;
    const bool fuse = type == "fuse" || type == "fuseblk" || type.starts_with("fuse.");
    // Only an unknown kind is replaced: "fuse.sshfs" stays Remote, and a "fuseblk" mount from a
    // /dev/ node keeps its disk kind. `kind` is a std::string, so this compares text, not
    // pointers.
    if (kind != kKindUnknown || !fuse) return kind;
    return type.starts_with("fuse.") ? "FUSE (" + type.substr(5) + ")" : std::string("FUSE");
}

const char* driveKindOf(const MountEntry& entry, DriveProbe& probe)
{
    // zram comes before the block device test because its /dev/ source would otherwise make it a
    // disk.
    if (contains(kRamTypes, entry.fsType) || entry.source.starts_with("/dev/zram")) {
        return kKindRamDisk;
    }
    if (contains(kRemoteTypes, entry.fsType)) return kKindRemote;
    if (contains(kCdTypes, entry.fsType)) return kKindCdRom;
    // Either sign is enough. Device 0:50 with the source "pool/data" has neither and ends as
    // unknown.
    const bool blockBacked = entry.device.major != 0 || entry.source.starts_with("/dev/");
    if (!blockBacked) return kKindUnknown;
    // Filesystems such as btrfs report an anonymous device; ask the node.
    DeviceNumber device = entry.device;
    if (device.major == 0) {
        const auto node = probe.blockDeviceOfNode(entry.source);
        if (node) device = *node;
    }
    // When the node gave no number either, the major is still 0, the probe is not asked, and the
    // mount counts as a hard disk.
    return device.major != 0 && probe.isRemovable(device) ? kKindRemovable : kKindHardDisk;
}

}  // namespace velmora
