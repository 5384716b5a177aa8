// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/drives_probe.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/platform/paths.h"

namespace velmora {
namespace {

// A sysfs flag file holding "1" or "0".
bool readFlag(const std::string& path, bool& flag)
{
    std::ifstream in(path);
    char c = 0;
    // Reading fails on a missing or empty file and leaves flag as the caller set it, so
    // isRemovable can preset false and ignore the second result.
    if (!(in >> c)) return false;
    flag = c == '1';
    return true;
}

// Looks up the real user id; no entry, an error or a record too long for the 16384 bytes all give
// an empty string. pw_dir points into buffer, so the return has to copy it out.
std::string userDatabaseHome()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir) {
        return {};
    }
    return found->pw_dir;
}

}  // namespace

bool isOnRemovableBus(const std::string& devicePath)
{
    size_t pos = 0;
    while (pos < devicePath.size()) {
        const size_t end = devicePath.find('/', pos);
        const size_t stop = end == std::string::npos ? devicePath.size() : end;
        const std::string_view component(devicePath.data() + pos, stop - pos);
        // Only the start of a component counts: /pci0000:00/usb2/2-1 matches at usb2, a directory
        // named myusb would not.
        if (component.starts_with("usb") || component.starts_with("mmc")) return true;
        pos = stop + 1;
    }
    return false;
}

SystemDriveProbe::SystemDriveProbe(std::string sysRoot) : m_sysRoot(std::move(sysRoot)) {}

bool SystemDriveProbe::isRemovable(DeviceNumber device)
{
    const std::string link = m_sysRoot + "/dev/block/" + std::to_string(device.major) + ":" +
                             std::to_string(device.minor);
    // The link has to be resolved before the parent is taken: 8:17 may lead to .../block/sdb/sdb1,
    // whose parent is the disk sdb, while the link's own parent is just dev/block.
    const std::string devicePath = realPath(link);
    if (devicePath.empty()) return false;
    // Partitions have no flag of their own; their disk is the parent directory.
    bool removable = false;
    if (!readFlag(devicePath + "/removable", removable)) {
        readFlag(parentDirectory(devicePath) + "/removable", removable);
    }
    if (removable) return true;
    // Cuts the resolved root off so that a root lying under a directory such as usbtest does not
    // count as a bus; devicePath is resolved, so the root must be too.
    const std::string sysRoot = realPath(m_sysRoot);
    const std::string below =
        devicePath.starts_with(sysRoot + "/") ? devicePath.substr(sysRoot.size()) : devicePath;
    return isOnRemovableBus(below);
}

std::optional<DeviceNumber> SystemDriveProbe::blockDeviceOfNode(const std::string& nodePath)
{
    struct stat info {};
    if (stat(nodePath.c_str(), &info) != 0 || !S_ISBLK(info.st_mode)) return std::nullopt;
    return DeviceNumber{major(info.st_rdev), minor(info.st_rdev)};
}

bool SystemDriveProbe::isNonDirectory(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool SystemDriveProbe::canCreateDirectoryIn(const std::string& path)
{
    return access(path.c_str(), W_OK | X_OK) == 0;
}

std::string SystemDriveProbe::homeDirectory()
{
    const char* fromEnvironment = std::getenv("HOME");
    // An unset, empty or relative HOME falls back to the user database.
    std::string home =
        fromEnvironment && fromEnvironment[0] == '/' ? fromEnvironment : userDatabaseHome();
    if (home.empty()) return {};
    std::string resolved = realPath(home);
    if (!resolved.empty()) return resolved;
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home;
}

}  // namespace velmora
