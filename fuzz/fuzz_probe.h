// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A machine for drive discovery whose answers are a fixed function of the
// fuzz input, so every finding replays from its input file alone.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/storage/drives_probe.h"

namespace velmora::fuzzing {

class FuzzProbe final : public DriveProbe {
public:
    explicit FuzzProbe(const std::string& input) : m_seed(hash(input)) {}

    bool isRemovable(DeviceNumber device) override { return ((device.minor ^ m_seed) & 1u) != 0; }
    std::optional<DeviceNumber> blockDeviceOfNode(const std::string& nodePath) override
    {
        if (nodePath.rfind("/dev/", 0) != 0) return std::nullopt;
        return DeviceNumber{8, static_cast<uint32_t>(nodePath.size())};
    }
    bool isNonDirectory(const std::string& path) override { return bit(path, 3); }
    bool canCreateDirectoryIn(const std::string& path) override { return bit(path, 1); }
    std::string homeDirectory() override
    {
        switch (m_seed % 4) {
        case 0: return "/home/ann";
        case 1: return "/";
        case 2: return "/media/ann/My Photos";
        default: return "";
        }
    }

private:
    static uint32_t hash(const std::string& text)
    {
        uint32_t hash = 2166136261u;
        for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
        return hash;
    }
    bool bit(const std::string& path, unsigned bit) const
    {
        return ((hash(path) ^ m_seed) >> bit & 1u) != 0;
    }

    uint32_t m_seed;
};

}  // namespace velmora::fuzzing
