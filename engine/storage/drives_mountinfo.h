// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Reads the mount table in the format of /proc/self/mountinfo.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A device number, major:minor, as mountinfo and sysfs write it.
struct DeviceNumber {
    uint32_t major = 0;
    uint32_t minor = 0;
    friend bool operator==(const DeviceNumber&, const DeviceNumber&) = default;
};

// One line of mountinfo, its paths decoded.
struct MountEntry {
    uint32_t mountId = 0;
    uint32_t parentId = 0;
    DeviceNumber device;
    std::string root;        // the directory of the filesystem seen at the mount point
    std::string mountPoint;  // absolute
    std::string options;
    std::string fsType;
    std::string source;
    std::string superOptions;
};

// The entries of a mountinfo text in their order. Lines that are not well
// formed are skipped; no input makes it fail.
std::vector<MountEntry> parseMountInfo(const std::string& text);

// Undoes the kernel's octal escapes (\040 blank, \011 tab, \012 newline,
// \134 backslash). A backslash not followed by three octal digits of a byte
// value stays as it is.
std::string decodeMountField(std::string_view field);

}  // namespace velmora
