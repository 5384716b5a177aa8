// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What lies under a directory: its file system, the mount, and the chain of
// block devices down to the disk, read from the mount table, statfs and
// /sys/dev/block. Whatever cannot be read is left unknown (empty), never
// guessed. The root of /proc and /sys is injectable, so tests read fixture
// trees.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/drive_link.h"
#include "engine/storage/drives_mountinfo.h"

namespace velmora {

// Where the probe reads the system: "" for the real one, or a fixture tree
// holding proc/self/mountinfo, sys/dev/block/..., sys/module/zfs/version, ...
struct SystemRoot {
    std::string path;
};

enum class BlockKind { Unknown, Partition, Disk, DmCrypt, DmLvm, DmOther, Md, Loop };

// One device of the chain, from the file system's own device downwards.
struct BlockDevice {
    BlockKind kind = BlockKind::Unknown;
    std::string name;                  // "sda1", "dm-0", "loop0", "md0", "nvme0n1"
    std::string dmName;                // device-mapper: its name ("cryptroot")
    std::string mdLevel;               // md: "raid1"
    std::string loopBackingFile;       // loop: the file behind it
    std::optional<bool> loopDirectIo;  // loop: loop/dio; nullopt when unreadable
    // a disk: "NVMe", "SATA/SCSI", "USB", "MMC/SD", "virtio", "Xen", "NBD", "RBD",
    // "RAM" (zram, brd); "" unknown
    std::string transport;
    std::string model;     // a disk: its model, "" unknown
    std::string firmware;  // a disk: its firmware revision where sysfs has it, "" unknown
    std::string
        scheduler;  // a disk: its I/O scheduler in use, "none", "mq-deadline", ...; "" unknown
    std::optional<bool> rotational;   // a disk: queue/rotational
    std::optional<DriveLink> link;    // a disk: the interface to the host, where sysfs tells
    std::vector<std::string> slaves;  // dm and md: the devices under it (names)
    // loop: the index in StorageStack::under of the file system that holds
    // its backing file, when that one has no block device (tmpfs, FUSE, NFS);
    // -1 otherwise.
    int under = -1;
    // How far below the file system's own device(s) this one sits: 0 for them,
    // 1 for what lies directly under them, ... The chain is a tree written
    // depth first, and this is what gives its shape back.
    unsigned depth = 0;
};

enum class FsFamily { Unknown, Local, Network, Fuse, Overlay, Zfs, Btrfs, Memory };

struct StorageStack {
    std::string fsType;  // "ext4", "btrfs", "fuse.sshfs" as the mount table names it
    FsFamily family = FsFamily::Unknown;
    std::string mountPoint;    // "" when no mount holds the directory
    DeviceNumber device;       // the mount's major:minor
    std::string mountSource;   // "/dev/sda1", "server:/export", "tank/home"
    std::string mountOptions;  // the per-mount and the super-block options, comma-joined
    std::string fuseSubtype;   // fuse: "sshfs", "bindfs"
    std::string zfsVersion;    // zfs: the module's version, "2.1.11"
    std::vector<std::string> btrfsDevices;  // btrfs: its devices ("sda2", ...)
    std::string overlayUpperFsType;         // overlay: the upper directory's file system
    // From the file system's device down to the disks; a dm or md device's
    // slaves follow it, depth first. Empty for file systems without a block
    // device (network, tmpfs, fuse) or when /sys could not tell.
    std::vector<BlockDevice> chain;
    // What this file system stands on that has no block device of its own:
    // the overlay's upper directory, and the file systems that hold the
    // backing files of loop devices in the chain (BlockDevice::under), each
    // followed as far as it goes.
    std::vector<StorageStack> under;
};

// The stack under `directory` (an existing directory).
StorageStack probeStorageStack(const std::string& directory, const SystemRoot& root = {});

// One line for people, every level: "ext4 on loop0 (backing file
// /var/lib/a.img, no direct I/O) on vda (virtio)", "btrfs on nvme0n1p2 on
// nvme0n1 (NVMe, Samsung SSD)", "nfs4 from server:/export", "ext4 on loop0
// (backing file /dev/shm/s.img, direct I/O) on tmpfs", "overlay (upper on
// ext4 on sda1 on sda (SATA/SCSI))".
std::string describeStack(const StorageStack& stack);

}  // namespace velmora
