// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What the kernel counts of this process's own I/O, which other processes
// cannot add to: per device, the io.stat of a cgroup that holds this process
// alone (a scope of its own); and the bytes it read from any block device
// (/proc/self/io's read_bytes).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/storage_stack.h"

namespace velmora {

struct OwnIo {
    // io.stat's rbytes and wbytes on the devices asked about, added up;
    // nullopt where the cgroup is shared, has no io.stat or a device has no
    // number.
    std::optional<uint64_t> cgroupReadBytes;
    std::optional<uint64_t> cgroupWrittenBytes;
    // read_bytes: what the process's own requests read from block devices,
    // whichever; nullopt where unreadable. Its write_bytes is left alone: it
    // counts pages dirtied in memory too.
    std::optional<uint64_t> processReadBytes;
};

// The counts now, for the given block devices (names under /sys/class/block).
OwnIo readOwnIo(const std::vector<std::string>& devices, const SystemRoot& root = {});

}  // namespace velmora
