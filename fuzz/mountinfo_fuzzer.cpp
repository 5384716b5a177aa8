// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// libFuzzer target: any bytes as a mount table, through the parser and the
// whole drive discovery, against a machine whose answers follow from the input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "engine/storage/drives.h"
#include "engine/storage/drives_kind.h"
#include "engine/storage/drives_mountinfo.h"
#include "fuzz_probe.h"

namespace {

using velmora::DriveItem;
using velmora::MountEntry;

void Require(bool holds)
{
    if (!holds) std::abort();
}

bool HasNul(const std::string& text)
{
    return text.find('\0') != std::string::npos;
}

void CheckEntries(const std::string& text)
{
    for (const MountEntry& entry : velmora::ParseMountInfo(text)) {
        Require(!entry.mountPoint.empty() && entry.mountPoint[0] == '/');
        Require(!HasNul(entry.root) && !HasNul(entry.mountPoint) && !HasNul(entry.fsType) &&
                !HasNul(entry.source));
        Require(entry.mountPoint.size() <= text.size());
    }
}

bool KnownKind(const std::string& kind)
{
    for (const char* known : {velmora::kKindRemovable, velmora::kKindHardDisk,
                              velmora::kKindRemote, velmora::kKindCdRom, velmora::kKindRamDisk,
                              velmora::kKindUnknown}) {
        if (kind == known) return true;
    }
    return false;
}

void CheckDrives(const std::string& text, velmora::fuzzing::FuzzProbe& probe)
{
    const std::vector<DriveItem> items = velmora::DiscoverDrives(text, probe);
    std::set<std::pair<uint32_t, uint32_t>> devices;
    for (size_t i = 0; i < items.size(); ++i) {
        const DriveItem& item = items[i];
        Require(i == 0 || items[i - 1].mountPoint <= item.mountPoint);
        Require(devices.insert({item.device.major, item.device.minor}).second);
        Require(KnownKind(item.kind));
        Require(item.rootPath == item.mountPoint || item.rootPath == probe.HomeDirectory());
    }
    const int defaultIndex = velmora::DefaultDriveIndex(items);
    Require(items.empty() ? defaultIndex == -1
                          : defaultIndex >= 0 && static_cast<size_t>(defaultIndex) < items.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckEntries(text);
    velmora::fuzzing::FuzzProbe probe(text);
    CheckDrives(text, probe);
    for (const MountEntry& entry : velmora::ParseMountInfo(text)) {
        Require(velmora::DecodeMountField(entry.options).size() <= entry.options.size());
        velmora::IsOnRemovableBus(entry.source);
    }
    return 0;
}
