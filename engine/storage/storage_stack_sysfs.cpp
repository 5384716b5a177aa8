// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/storage_stack_sysfs.h"
#include "engine/platform/descriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

#include "engine/platform/paths.h"

namespace velmora::stack {
namespace {

// Two separate limits: at most 4096 bytes are read from an attribute file, and a first line still
// longer than 256 after trimming is rejected whole, so a cut-off value is never passed on.
constexpr size_t kAttributeMaxBytes = 4096;
constexpr size_t kAttributeMaxLength = 256;
// Real stacks are a handful of devices deep; anything deeper is a broken tree.
constexpr unsigned kMaxDepth = 16;
// Bounds the length of a chain, and also ends a directory listing.
constexpr size_t kMaxDevices = 64;
// A disk sits a dozen directories below /sys/devices at most.
constexpr int kMaxAncestors = 24;

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // A text of blanks alone must leave here, since substr throws when its start is npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Matches whole path components: "/data/x" is under "/data", but "/database" is not, because the
// character after the prefix must be a slash. The root needs its own case, as its prefix already
// ends in that slash.
bool isUnder(const std::string& path, const std::string& prefix)
{
    if (prefix == "/") return !path.empty() && path[0] == '/';
    return path == prefix || (path.rfind(prefix, 0) == 0 && path[prefix.size()] == '/');
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// "ram" or "zram" and a number: the kernel's RAM block devices (brd, zram).
bool isRamDiskName(const std::string& name)
{
    // `digits` is the index where the number must start, 4 for "zram0" and 3 for "ram0". A bare
    // "ram" fails the length test, and "ramdisk" fails the digit test.
    const size_t digits = startsWith(name, "zram") ? 4 : startsWith(name, "ram") ? 3 : 0;
    return digits > 0 && name.size() > digits &&
           name.find_first_not_of("0123456789", digits) == std::string::npos;
}

}  // namespace

// The root is resolved once here because resolveInSys compares it as a prefix with paths that have
// had their links resolved; a root still holding a link would match none of them.
SysReader::SysReader(const SystemRoot& root)
    : m_root(root.path.empty() ? std::string() : realPath(root.path))
{
    // A fixture root that does not exist reads as an empty system, not as the real one.
    if (!root.path.empty() && m_root.empty()) m_root = root.path;
    // Kept as "/", the root would make paths start with "//sys", which no resolved path does.
    if (m_root == "/") m_root.clear();
}

std::string SysReader::sysPath(const std::string& relative) const
{
    return m_root + "/sys/" + relative;
}

std::string SysReader::procPath(const std::string& relative) const
{
    return m_root + "/proc/" + relative;
}

std::optional<std::string> SysReader::readFile(const std::string& path, size_t maxBytes)
{
    // Non-blocking, and only regular files: a FIFO in a broken tree must not hang the probe.
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    struct stat status {};
    std::optional<std::string> text;
    // An empty regular file yields an empty string, while anything that is not a regular file
    // stays nullopt.
    if (fstat(fd.fd(), &status) == 0 && S_ISREG(status.st_mode)) {
        text.emplace();
        char buffer[4096];
        while (text->size() < maxBytes) {
            const ssize_t got =
                read(fd.fd(), buffer, std::min(sizeof buffer, maxBytes - text->size()));
            // End of file and a read error both end the loop, so an error part way through returns
            // the text read so far.
            if (got <= 0) break;
            text->append(buffer, static_cast<size_t>(got));
        }
    }
    return text;
}

std::string SysReader::readAttribute(const std::string& path)
{
    const std::optional<std::string> text = readFile(path, kAttributeMaxBytes);
    if (!text) return {};
    std::string line = trimmed(text->substr(0, text->find('\n')));
    if (line.size() > kAttributeMaxLength) return {};
    // The bytes are taken as unsigned so that those from 0x80 up, as in UTF-8 text, pass; as
    // negative chars they would count as control characters.
    for (unsigned char c : line) {
        if (c < 0x20 || c == 0x7f) return {};
    }
    return line;
}

std::optional<uint64_t> SysReader::readNumber(const std::string& path)
{
    const std::string text = readAttribute(path);
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12k" stops early at the "k", and a value over 64 bits
    // sets the error. Both give nullopt.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    return value;
}

std::optional<bool> SysReader::readFlag(const std::string& path)
{
    const std::string value = readAttribute(path);
    if (value == "1") return true;
    if (value == "0") return false;
    return std::nullopt;
}

std::vector<std::string> SysReader::listDirectory(const std::string& path)
{
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
        // Tested after the push, so a listing can hold 65 names. The cut comes before the sort, so
        // in a larger directory the names kept depend on readdir's order.
        if (names.size() > kMaxDevices) break;
    }
    closedir(dir);
    // readdir promises no order; sorting makes the chain come out the same on each run.
    std::sort(names.begin(), names.end());
    return names;
}

bool SysReader::exists(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

// The result holds no links, so walk can compare it with its ancestors as text and a partition's
// parent directory is really its disk.
std::string SysReader::resolveInSys(const std::string& path) const
{
    std::string resolved = realPath(path);
    if (resolved.empty() || !isUnder(resolved, m_root + "/sys")) return {};
    return resolved;
}

std::string SysReader::systemView(const std::string& resolved) const
{
    // With the root "/tmp/fx", "/tmp/fx/sys/block" becomes "/sys/block". This keeps transportOf,
    // which searches the path for parts such as "/usb", from matching something in the root's own
    // path.
    return resolved.substr(std::min(m_root.size(), resolved.size()));
}

std::string SysReader::ancestorWith(std::string directory, const char* attribute) const
{
    const std::string top = resolveInSys(sysPath("devices"));
    // Climbs one directory at a time and stops when the path is no longer than that of
    // /sys/devices, which is itself not tested. Only lengths are compared, so `directory` has to
    // be a resolved path below it.
    for (int step = 0; step < kMaxAncestors && !top.empty() && directory.size() > top.size();
         ++step) {
        if (exists(directory + "/" + attribute)) return directory;
        directory = parentDirectory(directory);
    }
    return {};
}

const MountEntry* findMountOf(const std::vector<MountEntry>& mounts, const std::string& path)
{
    const MountEntry* found = nullptr;
    for (const MountEntry& entry : mounts) {
        if (!isUnder(path, entry.mountPoint)) continue;
        // Using >= lets a later mount on the same mount point replace an earlier one, as the later
        // one covers it. The returned pointer refers into `mounts`.
        if (!found || entry.mountPoint.size() >= found->mountPoint.size()) found = &entry;
    }
    return found;
}

// The scheduler in use: the bracketed one of "none [mq-deadline] kyber".
std::string schedulerIn(const std::string& choices)
{
    const size_t open = choices.find('[');
    const size_t close = open == std::string::npos ? std::string::npos : choices.find(']', open);
    // In "none [mq-deadline] kyber" the brackets are at 5 and 17, so 11 characters are taken from
    // 6 on.
    if (close != std::string::npos) return choices.substr(open + 1, close - open - 1);
    // A queue with one scheduler may name it without brackets.
    return choices.find_first_of(" [") == std::string::npos ? choices : std::string();
}

// The order of the tests decides, as a disk can match several. A USB disk is typically named
// "sd..." and has "/host" in its path, so "/usb" must be tested before SATA/SCSI; the same holds
// for a SCSI disk behind virtio.
std::string transportOf(const std::string& devicePath, const std::string& name)
{
    if (contains(devicePath, "/virtual/block/")) {
        if (isRamDiskName(name)) return "RAM";
        if (startsWith(name, "nbd")) return "NBD";
        if (startsWith(name, "rbd")) return "RBD";
    }
    if (startsWith(name, "xvd") || contains(devicePath, "/vbd-")) return "Xen";
    if (startsWith(name, "nvme") || contains(devicePath, "/nvme")) return "NVMe";
    if (contains(devicePath, "/usb")) return "USB";
    if (startsWith(name, "mmcblk")) return "MMC/SD";
    if (contains(devicePath, "/virtio") || startsWith(name, "vd")) return "virtio";
    if (startsWith(name, "sd") || contains(devicePath, "/ata") || contains(devicePath, "/host"))
        return "SATA/SCSI";
    return {};
}

// Both arguments are kept as references, so they must outlive this reader.
BlockChainReader::BlockChainReader(const SysReader& reader, const std::vector<MountEntry>& mounts)
    : m_reader(reader), m_mounts(mounts)
{
}

std::vector<BlockDevice> BlockChainReader::chainOf(DeviceNumber number)
{
    // Clearing first matters on reuse: the previous call moved the vector out, which leaves its
    // content unspecified. The result is empty when the number has no entry in /sys.
    m_chain.clear();
    walkNumber(number, 0);
    return std::move(m_chain);
}

std::vector<BlockDevice> BlockChainReader::chainFrom(const std::string& sysDirectory)
{
    m_chain.clear();
    walk(sysDirectory, 0);
    return std::move(m_chain);
}

void BlockChainReader::walkNumber(DeviceNumber number, unsigned depth)
{
    walk(m_reader.sysPath("dev/block/" + std::to_string(number.major) + ":" +
                          std::to_string(number.minor)),
         depth);
}

// Adds one device and then whatever lies under it, which gives the depth-first order that `depth`
// describes. A directory that does not resolve inside /sys adds nothing and ends only its own
// branch.
void BlockChainReader::walk(const std::string& directory, unsigned depth)
{
    if (depth > kMaxDepth || m_chain.size() >= kMaxDevices) return;
    const std::string resolved = m_reader.resolveInSys(directory);
    if (resolved.empty()) return;
    // Only the devices on the current path count, which stops loops but lets branches share a
    // disk: an array on sda1 and sda2 lists sda twice, once under each.
    if (std::find(m_ancestors.begin(), m_ancestors.end(), resolved) != m_ancestors.end()) return;

    m_chain.push_back(readDevice(resolved));
    m_chain.back().depth = depth;
    // Kept as an index because the nested walks append to m_chain and may move its elements.
    const size_t index = m_chain.size() - 1;
    m_ancestors.push_back(resolved);
    switch (m_chain[index].kind) {
    // A partition's directory lies inside its disk's, as in ".../sda/sda1", so the parent is the
    // next device down.
    case BlockKind::Partition: walk(parentDirectory(resolved), depth + 1); break;
    case BlockKind::DmCrypt:
    case BlockKind::DmLvm:
    case BlockKind::DmOther:
    case BlockKind::Md: walkSlaves(resolved, m_chain[index], depth); break;
    case BlockKind::Loop: walkBacking(m_chain[index], depth); break;
    default: break;
    }
    // Without this, a disk reached by a second branch would be taken for a loop and left out.
    m_ancestors.pop_back();
}

void BlockChainReader::walkSlaves(const std::string& directory, BlockDevice& device, unsigned depth)
{
    const std::vector<std::string> slaves = SysReader::listDirectory(directory + "/slaves");
    device.slaves = slaves;  // copied: walking below may grow the chain under `device`
    // `device` may dangle after the first of these walks, so it must not be used from here on. The
    // entries are links to the devices' directories, which walk resolves.
    for (const std::string& slave : slaves) walk(directory + "/slaves/" + slave, depth + 1);
}

// A loop device's file lives on some mount of its own; its devices come next.
void BlockChainReader::walkBacking(const BlockDevice& loop, unsigned depth)
{
    std::string file = loop.loopBackingFile;
    const std::string deleted = " (deleted)";
    // The kernel adds this suffix to the path of a file that has been unlinked. Without it,
    // "/var/a.img (deleted)" becomes "/var/a.img"; the size test keeps a bare suffix from turning
    // into an empty path.
    if (file.size() > deleted.size() && file.ends_with(deleted))
        file.resize(file.size() - deleted.size());
    if (file.empty() || file[0] != '/') return;
    // A mount without a block device, such as tmpfs, has a number with no entry in dev/block, so
    // the chain then ends at the loop device.
    if (const MountEntry* mount = findMountOf(m_mounts, file)) walkNumber(mount->device, depth + 1);
}

// The kind is told by which entries the directory holds. The disk test must come last, because
// device-mapper, md and loop devices have a queue directory too. If nothing matches, the device
// keeps its name and stays Unknown.
BlockDevice BlockChainReader::readDevice(const std::string& directory) const
{
    BlockDevice device;
    device.name = baseName(directory);
    if (SysReader::exists(directory + "/partition")) {
        device.kind = BlockKind::Partition;
    } else if (SysReader::exists(directory + "/dm")) {
        device.dmName = SysReader::readAttribute(directory + "/dm/name");
        const std::string uuid = SysReader::readAttribute(directory + "/dm/uuid");
        // The kind comes from the prefix of the UUID; a missing or unreadable one gives DmOther.
        device.kind = startsWith(uuid, "CRYPT-") ? BlockKind::DmCrypt
                      : startsWith(uuid, "LVM-") ? BlockKind::DmLvm
                                                 : BlockKind::DmOther;
    } else if (SysReader::exists(directory + "/md")) {
        device.kind = BlockKind::Md;
        device.mdLevel = SysReader::readAttribute(directory + "/md/level");
    } else if (SysReader::exists(directory + "/loop")) {
        device.kind = BlockKind::Loop;
        device.loopBackingFile = SysReader::readAttribute(directory + "/loop/backing_file");
        device.loopDirectIo = SysReader::readFlag(directory + "/loop/dio");
    } else if (SysReader::exists(directory + "/queue") ||
               SysReader::exists(directory + "/device")) {
        readDisk(directory, device);
    }
    return device;
}

void BlockChainReader::readDisk(const std::string& directory, BlockDevice& device) const
{
    device.kind = BlockKind::Disk;
    device.rotational = SysReader::readFlag(directory + "/queue/rotational");
    device.model = SysReader::readAttribute(directory + "/device/model");
    // NVMe names its firmware firmware_rev, SCSI and SATA rev.
    device.firmware = SysReader::readAttribute(directory + "/device/firmware_rev");
    if (device.firmware.empty())
        device.firmware = SysReader::readAttribute(directory + "/device/rev");
    device.scheduler = schedulerIn(SysReader::readAttribute(directory + "/queue/scheduler"));
    // The transport is set before the link is read, since readDriveLink takes it as an argument.
    device.transport = transportOf(m_reader.systemView(directory), device.name);
    device.link = readDriveLink(m_reader, directory, device.transport);
}

}  // namespace velmora::stack
