// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A machine for drive discovery described by the test: which block devices
// are removable, which nodes are block devices, which paths are writable.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/drives_probe.h"

namespace velmora::test {

class FakeDriveProbe final : public DriveProbe {
public:
    std::vector<DeviceNumber> removable;
    std::map<std::string, DeviceNumber> blockNodes;
    std::set<std::string> writable;
    std::set<std::string> files;
    std::string home;

    bool isRemovable(DeviceNumber device) override
    {
        return std::find(removable.begin(), removable.end(), device) != removable.end();
    }
    std::optional<DeviceNumber> blockDeviceOfNode(const std::string& nodePath) override
    {
        auto found = blockNodes.find(nodePath);
        if (found == blockNodes.end()) return std::nullopt;
        return found->second;
    }
    bool isNonDirectory(const std::string& path) override { return files.count(path) != 0; }
    bool canCreateDirectoryIn(const std::string& path) override
    {
        return writable.count(path) != 0;
    }
    std::string homeDirectory() override { return home; }
};

}  // namespace velmora::test
