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

// Aborts when the mount table parser or the drive discovery breaks a rule its results must keep,
// which libFuzzer reports as a crash with the input that caused it. One text feeds everything: the
// entry checks, the probe's answers and the discovery.
void require(bool holds)
{
    if (!holds) std::abort();
}

bool hasNul(const std::string& text)
{
    return text.find('\0') != std::string::npos;
}

void checkEntries(const std::string& text)
{
    for (const MountEntry& entry : velmora::parseMountInfo(text)) {
        require(!entry.mountPoint.empty() && entry.mountPoint[0] == '/');
        // A NUL would cut the field short wherever it is passed on as a C string.
        require(!hasNul(entry.root) && !hasNul(entry.mountPoint) && !hasNul(entry.fsType) &&
                !hasNul(entry.source));
        // Decoding only shrinks a field: the escape \040 is four bytes for one space.
        require(entry.mountPoint.size() <= text.size());
    }
}

bool knownKind(const std::string& kind)
{
    // A kind added to the discovery has to be added here too, or this target aborts on it.
    for (const char* known : {velmora::kKindRemovable, velmora::kKindHardDisk, velmora::kKindRemote,
                              velmora::kKindCdRom, velmora::kKindRamDisk, velmora::kKindUnknown}) {
        if (kind == known) return true;
    }
    // A FUSE file system, with its program where the type names it.
    return kind == "FUSE" || (kind.starts_with("FUSE (") && kind.ends_with(")"));
}

void checkDrives(const std::string& text, velmora::fuzzing::FuzzProbe& probe)
{
    const std::vector<DriveItem> items = velmora::discoverDrives(text, probe);
    std::set<std::pair<uint32_t, uint32_t>> devices;
    for (size_t i = 0; i < items.size(); ++i) {
        const DriveItem& item = items[i];
        // Sorted by mount point, with equal neighbours allowed; the test of i comes first so that
        // nothing is read before the first item.
        require(i == 0 || items[i - 1].mountPoint <= item.mountPoint);
        // The insertion reports false for a number pair already in the set, so a device listed
        // twice aborts.
        require(devices.insert({item.device.major, item.device.minor}).second);
        require(knownKind(item.kind));
        // The probe's home directory depends on its seed alone, so asking again gives the same
        // answer the discovery got.
        require(item.rootPath == item.mountPoint || item.rootPath == probe.homeDirectory());
    }
    const int defaultIndex = velmora::defaultDriveIndex(items);
    // An index of -1 is right only for an empty list; the sign is tested before the cast, which
    // would turn -1 into a huge number.
    require(items.empty() ? defaultIndex == -1
                          : defaultIndex >= 0 && static_cast<size_t>(defaultIndex) < items.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkEntries(text);
    velmora::fuzzing::FuzzProbe probe(text);
    checkDrives(text, probe);
    for (const MountEntry& entry : velmora::parseMountInfo(text)) {
        require(velmora::decodeMountField(entry.options).size() <= entry.options.size());
        // The answer is dropped: the call only has to survive any source text.
        velmora::isOnRemovableBus(entry.source);
    }
    return 0;
}
