// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What a test's run is told lies under its directory: an ext4 on a local
// disk, wherever the test machine keeps /tmp (a tmpfs /tmp would otherwise
// mark every result "not bypassed"). Tests on real mounts use the real probe.

#include <string>

#include "engine/storage/storage_stack.h"

namespace velmora::test {

inline StorageStack localDiskStack(const std::string& /*directory*/)
{
    StorageStack stack;
    stack.fsType = "ext4";
    stack.family = FsFamily::Local;
    return stack;
}

}  // namespace velmora::test
