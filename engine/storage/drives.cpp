// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/drives.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <unordered_set>

#include "engine/storage/drives_kind.h"

namespace velmora {
namespace {

// Of several mounts at one path only the last one mounted can be seen.
std::vector<MountEntry> uncoveredMounts(const std::vector<MountEntry>& entries)
{
    std::vector<MountEntry> uncovered;
    std::unordered_set<std::string> seen;
    // Walking the table backwards meets the last mount at a path first. The insert succeeds for
    // that one and fails for the earlier ones it covers.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (seen.insert(it->mountPoint).second) uncovered.push_back(*it);
    }
    // Back to table order, because oneMountPerFilesystem lets the earlier of two equal mounts win.
    std::reverse(uncovered.begin(), uncovered.end());
    return uncovered;
}

// The device of the mount that holds path: the deepest mount point above it.
std::optional<DeviceNumber> deviceHolding(const std::vector<MountEntry>& mounts,
                                          const std::string& path)
{
    const MountEntry* holder = nullptr;
    for (const MountEntry& mount : mounts) {
        if (!pathIsUnder(path, mount.mountPoint)) continue;
        // Mount points that pass the test are prefixes of the same path, so the longest is the
        // deepest: for /home/ann, "/home" (5 characters) beats "/" (1).
        if (!holder || mount.mountPoint.size() > holder->mountPoint.size()) holder = &mount;
    }
    if (!holder) return std::nullopt;
    return holder->device;
}

// Of the mounts of one filesystem the one that shows all of it, else the one
// with the shortest path.
bool betterMountOfFilesystem(const MountEntry& candidate, const MountEntry& kept)
{
    const bool candidateWhole = candidate.root == "/";
    const bool keptWhole = kept.root == "/";
    // Showing the whole filesystem outweighs the path length: root "/" at /mnt/pool beats root
    // "/@home" at /home.
    if (candidateWhole != keptWhole) return candidateWhole;
    // The strict comparison keeps the earlier mount when both paths are equally long.
    return candidate.mountPoint.size() < kept.mountPoint.size();
}

// Mounts count as one filesystem when their major and minor numbers agree. The result follows the
// order in which the filesystems first appear.
std::vector<MountEntry> oneMountPerFilesystem(const std::vector<MountEntry>& mounts)
{
    std::vector<MountEntry> kept;
    std::map<std::pair<uint32_t, uint32_t>, size_t> keptIndex;
    for (const MountEntry& mount : mounts) {
        // For a new key the stored index is the slot the push_back below fills. For a known key
        // try_emplace changes nothing and yields the slot taken earlier.
        const auto [it, isNew] =
            keptIndex.try_emplace({mount.device.major, mount.device.minor}, kept.size());
        if (isNew) {
            kept.push_back(mount);
        } else if (betterMountOfFilesystem(mount, kept[it->second])) {
            // Replacing in place keeps the indexes in keptIndex valid.
            kept[it->second] = mount;
        }
    }
    return kept;
}

// The filter has to run before the merge. Otherwise a hidden mount or a file bind mount with a
// short path could stand for its filesystem and push out the directory the user knows.
std::vector<MountEntry> shownMounts(const std::vector<MountEntry>& mounts, DriveProbe& probe)
{
    std::vector<MountEntry> shown;
    std::copy_if(mounts.begin(), mounts.end(), std::back_inserter(shown),
                 [&](const MountEntry& mount) {
                     // The hidden test needs just the table entry and comes first, so the probe is
                     // not asked about hidden mounts.
                     return !isHiddenMount(mount) && !probe.isNonDirectory(mount.mountPoint);
                 });
    return oneMountPerFilesystem(shown);
}

DriveItem makeItem(const MountEntry& mount, DriveProbe& probe, const std::string& home,
                   const std::optional<DeviceNumber>& homeDevice)
{
    DriveItem item;
    item.mountPoint = mount.mountPoint;
    item.kind = listedKindOf(mount, probe);
    item.fsType = mount.fsType;
    item.device = mount.device;
    // Compares device numbers, not paths, so the item is marked even when home is reached through
    // another mount of the same filesystem.
    item.holdsHome = homeDevice && *homeDevice == mount.device;
    // A home that is missing or locked would be no better than the mount point.
    const bool useHome = item.holdsHome && !probe.canCreateDirectoryIn(mount.mountPoint) &&
                         probe.canCreateDirectoryIn(home);
    item.rootPath = useHome ? home : mount.mountPoint;
    return item;
}

}  // namespace

// The home device is looked up among the uncovered mounts before hidden ones are filtered out. If
// a hidden overlay at /home holds the home directory, its device is found and "/" is not wrongly
// marked as holding home.
std::vector<DriveItem> discoverDrives(const std::string& mountinfo, DriveProbe& probe)
{
    const std::vector<MountEntry> mounts = uncoveredMounts(parseMountInfo(mountinfo));
    const std::string home = probe.homeDirectory();
    // With an unknown home there is no device to match, so holdsHome stays false throughout the
    // list.
    const std::optional<DeviceNumber> homeDevice =
        home.empty() ? std::nullopt : deviceHolding(mounts, home);

    std::vector<DriveItem> items;
    for (const MountEntry& mount : shownMounts(mounts, probe)) {
        items.push_back(makeItem(mount, probe, home, homeDevice));
    }
    // Paths are compared as plain strings, which puts "/" ahead of the longer ones.
    std::stable_sort(items.begin(), items.end(), [](const DriveItem& a, const DriveItem& b) {
        return a.mountPoint < b.mountPoint;
    });
    return items;
}

std::vector<DriveItem> listDrives()
{
    std::ifstream in("/proc/self/mountinfo");
    std::ostringstream text;
    // If the table cannot be opened, the text stays empty and the drive list comes out empty.
    text << in.rdbuf();
    SystemDriveProbe probe;
    return discoverDrives(text.str(), probe);
}

int defaultDriveIndex(const std::vector<DriveItem>& items)
{
    if (items.empty()) return -1;
    auto found = std::find_if(items.begin(), items.end(),
                              [](const DriveItem& item) { return item.holdsHome; });
    // Reached when home is unknown or lies on a filesystem the list leaves out.
    if (found == items.end()) {
        found = std::find_if(items.begin(), items.end(),
                             [](const DriveItem& item) { return item.mountPoint == "/"; });
    }
    return found == items.end() ? 0 : static_cast<int>(found - items.begin());
}

}  // namespace velmora
