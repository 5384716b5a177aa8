// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The one-line account of a storage stack for the report and the window.

#include <string>
#include <vector>

#include "engine/platform/joined_text.h"
#include "engine/storage/storage_stack.h"

namespace velmora {
namespace {

// The kind word is always there, with the device-mapper name after it when known: "crypt
// cryptroot", or just "crypt". Since the result is never empty, deviceText puts every
// device-mapper device in the form "dm-0 (...)".
std::string dmDetails(const BlockDevice& device)
{
    const char* kind = device.kind == BlockKind::DmCrypt ? "crypt"
                       : device.kind == BlockKind::DmLvm ? "LVM"
                                                         : "device-mapper";
    return device.dmName.empty() ? kind : std::string(kind) + " " + device.dmName;
}

std::string loopDetails(const BlockDevice& device)
{
    std::string directIo;
    // An unset flag means sysfs could not tell, so nothing is said about it; only a flag that was
    // read as 0 gives "no direct I/O".
    if (device.loopDirectIo) directIo = *device.loopDirectIo ? "direct I/O" : "no direct I/O";
    const std::string file =
        device.loopBackingFile.empty() ? std::string() : "backing file " + device.loopBackingFile;
    return joined({file, directIo}, ", ");
}

std::string diskDetails(const BlockDevice& device)
{
    // Unknown counts as not rotational here, so the word appears only when the flag was read as 1.
    const bool rotational = device.rotational.value_or(false);
    // The link only where it holds the drive back: a slot or port slower than the drive.
    const std::string link =
        device.link && !device.link->drivesBest.empty() ? linkText(*device.link) : "";
    return joined({device.transport, link, device.model, rotational ? "rotational" : ""}, ", ");
}

std::string details(const BlockDevice& device)
{
    switch (device.kind) {
    case BlockKind::DmCrypt:
    case BlockKind::DmLvm:
    case BlockKind::DmOther: return dmDetails(device);
    case BlockKind::Md: return device.mdLevel.empty() ? "md" : device.mdLevel;
    case BlockKind::Loop: return loopDetails(device);
    case BlockKind::Disk: return diskDetails(device);
    // Partitions and unknown kinds have no details, so deviceText prints their bare name.
    default: return {};
    }
}

std::string deviceText(const BlockDevice& device)
{
    const std::string name = device.name.empty() ? "unknown" : device.name;
    const std::string more = details(device);
    return more.empty() ? name : name + " (" + more + ")";
}

// The devices from `index` on that sit at `depth`, each with what lies under
// it (a loop's backing file system too); stops at the first one that sits
// higher up.
std::string levelText(const StorageStack& stack, size_t& index, unsigned depth)
{
    const std::vector<BlockDevice>& chain = stack.chain;
    std::vector<std::string> branches;
    // `index` is shared with the nested calls, and each call consumes the whole subtree below its
    // level. With depths dm-0:0, sda2:1, sda:2, sdb1:1, sdb:2 and details left out, this gives
    // "dm-0 on [sda2 on sda + sdb1 on sdb]".
    while (index < chain.size() && chain[index].depth >= depth) {
        if (chain[index].depth > depth) {  // a broken chain: skip what has no parent
            ++index;
            continue;
        }
        // The index moves on before the recursion, which must start at the entry after this
        // device.
        const BlockDevice& device = chain[index++];
        std::string branch = deviceText(device);
        std::string below = levelText(stack, index, depth + 1);
        // Devices in the chain take precedence; the backing file system is used only when none
        // follow below. The range check covers both -1 and an index past the end of `under`.
        if (below.empty() && device.under >= 0 &&
            static_cast<size_t>(device.under) < stack.under.size())
            below = describeStack(stack.under[static_cast<size_t>(device.under)]);
        if (!below.empty()) branch += " on " + below;
        branches.push_back(branch);
    }
    if (branches.size() == 1) return branches.front();
    return branches.empty() ? std::string() : "[" + joined(branches, " + ") + "]";
}

std::string chainText(const StorageStack& stack)
{
    size_t index = 0;
    return levelText(stack, index, 0);
}

std::string blockStackText(const StorageStack& stack)
{
    const std::string chain = chainText(stack);
    // The mount source stands in only when the chain is empty, and only if it is a path:
    // "/dev/sda1" gives "ext4 on /dev/sda1", while a source without a leading slash is left out.
    if (!chain.empty()) return stack.fsType + " on " + chain;
    if (!stack.mountSource.empty() && stack.mountSource[0] == '/')
        return stack.fsType + " on " + stack.mountSource;
    return stack.fsType;
}

}  // namespace

// Picks the wording by family. It and levelText call each other for nested file systems; the
// recursion ends because each stack owns its `under` entries by value, so they form a finite tree.
std::string describeStack(const StorageStack& stack)
{
    if (stack.fsType.empty()) return "unknown";
    switch (stack.family) {
    case FsFamily::Network:
    case FsFamily::Fuse:
        // fuseblk is the FUSE type that is mounted from a block device, so it is described by its
        // chain and not as coming "from" a source.
        if (stack.fsType == "fuseblk") return blockStackText(stack);
        return stack.mountSource.empty() ? stack.fsType
                                         : stack.fsType + " from " + stack.mountSource;
    case FsFamily::Overlay:
        // For an overlay the first entry of `under` is the upper directory's stack. If that one
        // has no type, the type name alone is the fallback.
        if (!stack.under.empty() && !stack.under.front().fsType.empty())
            return stack.fsType + " (upper on " + describeStack(stack.under.front()) + ")";
        return stack.overlayUpperFsType.empty()
                   ? stack.fsType
                   : stack.fsType + " (upper on " + stack.overlayUpperFsType + ")";
    case FsFamily::Zfs: {
        const std::string name = joined({stack.fsType, stack.mountSource}, " ");
        return stack.zfsVersion.empty() ? name : name + " (ZFS " + stack.zfsVersion + ")";
    }
    case FsFamily::Memory: return stack.fsType;
    default: return blockStackText(stack);
    }
}

}  // namespace velmora
