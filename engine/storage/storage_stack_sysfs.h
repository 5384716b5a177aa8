// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The storage probe's readers of /proc and /sys below a root, and its walk
// down the block devices. Everything here is bounded: a file is read up to a
// size, a chain down to a depth, so no tree, however broken, makes it hang.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/drives_mountinfo.h"
#include "engine/storage/storage_stack.h"

namespace velmora::stack {

// Reads files of /proc and /sys as a root holds them.
class SysReader {
public:
    explicit SysReader(const SystemRoot& root);

    // "/sys/<relative>" under the root.
    std::string sysPath(const std::string& relative) const;
    std::string procPath(const std::string& relative) const;

    // A regular file's text, up to maxBytes; nullopt when it cannot be read.
    static std::optional<std::string> readFile(const std::string& path, size_t maxBytes);
    // A sysfs attribute: its first line, trimmed; "" when it is missing,
    // too long or holds control characters.
    static std::string readAttribute(const std::string& path);
    // A whole decimal number; nullopt for anything else.
    static std::optional<uint64_t> readNumber(const std::string& path);
    // A "0"/"1" attribute; nullopt for anything else.
    static std::optional<bool> readFlag(const std::string& path);
    // The names in a directory, sorted; none when it cannot be listed.
    static std::vector<std::string> listDirectory(const std::string& path);
    static bool exists(const std::string& path);

    // `path` with every link resolved, when it stays inside the root's /sys;
    // "" otherwise (missing, a link loop, a link out of the tree).
    std::string resolveInSys(const std::string& path) const;
    // A resolved path as the system itself names it: the root cut off.
    std::string systemView(const std::string& resolved) const;
    // The nearest ancestor of a resolved `directory` (itself included) that
    // holds `attribute`, without leaving /sys/devices; "" when none does.
    std::string ancestorWith(std::string directory, const char* attribute) const;

private:
    std::string m_root;  // resolved; "" for the real system
};

// The mount holding `path`: the one whose mount point is the longest prefix;
// of stacked mounts, the last. nullptr when none does.
const MountEntry* findMountOf(const std::vector<MountEntry>& mounts, const std::string& path);

// Walks down the block devices under a mount's device.
class BlockChainReader {
public:
    BlockChainReader(const SysReader& reader, const std::vector<MountEntry>& mounts);

    // The chain under device `number`, from sys/dev/block/MAJ:MIN down.
    std::vector<BlockDevice> chainOf(DeviceNumber number);
    // The chain under a device directory (or a link to one) in /sys.
    std::vector<BlockDevice> chainFrom(const std::string& sysDirectory);

private:
    void walk(const std::string& directory, unsigned depth);
    void walkNumber(DeviceNumber number, unsigned depth);
    void walkSlaves(const std::string& directory, BlockDevice& device, unsigned depth);
    void walkBacking(const BlockDevice& loop, unsigned depth);
    BlockDevice readDevice(const std::string& directory) const;
    void readDisk(const std::string& directory, BlockDevice& device) const;

    const SysReader& m_reader;
    const std::vector<MountEntry>& m_mounts;
    std::vector<BlockDevice> m_chain;
    std::vector<std::string> m_ancestors;  // resolved directories on the way down
};

// The transport a disk hangs on, told from its /sys path and name: "NVMe",
// "USB", "MMC/SD", "virtio", "SATA/SCSI", the virtual "Xen", "NBD" and "RBD",
// "RAM" for a RAM block device (zram, brd); "" unknown.
std::string transportOf(const std::string& devicePath, const std::string& name);

}  // namespace velmora::stack
