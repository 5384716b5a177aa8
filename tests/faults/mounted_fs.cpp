// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "mounted_fs.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/support/built_path.h"
#include "tests/support/child_process.h"

namespace velmora::faults {

using test::ChildOptions;
using test::ChildProcess;
using test::ChildResult;
using test::runCommand;

namespace {

std::string trimmed(const std::string& text)
{
    size_t end = text.find_last_not_of(" \n");
    return end == std::string::npos ? text : text.substr(0, end + 1);
}

// "" when the command succeeded, else what it said.
std::string run(const std::vector<std::string>& argv)
{
    const ChildResult result = runCommand(argv);
    if (result.exitStatus == 0) return "";
    std::string said = trimmed(result.err + result.out);
    if (result.exitStatus == 127) said = argv[0] + " not found";
    return argv[0] +
           " failed: " + (said.empty() ? "status " + std::to_string(result.exitStatus) : said);
}

// A loop device over the image that reads and writes it with direct I/O, so
// the page cache under the loop device serves nothing and a run on it
// measures the image's drive; "" and the reason in *why when it fails.
std::string attachDirectLoop(const std::string& image, bool readOnly, std::string* why)
{
    std::vector<std::string> argv{"losetup", "--find", "--show", "--direct-io=on"};
    if (readOnly) argv.push_back("--read-only");
    argv.push_back(image);
    const ChildResult result = runCommand(argv);
    const std::string device = trimmed(result.out);
    if (result.exitStatus == 0 && !device.empty()) return device;
    *why = "losetup failed: " + trimmed(result.err + result.out);
    return "";
}

// mount -t TYPE [-o ro] DEVICE DIR over a direct-I/O loop device of the image.
std::string mountOnDirectLoop(const std::string& type, const std::string& image, bool readOnly,
                              const std::string& mountPoint, const std::string& options = "")
{
    std::string why;
    const std::string device = attachDirectLoop(image, readOnly, &why);
    if (device.empty()) return why;
    std::vector<std::string> argv{"mount", "-t", type};
    std::string all = readOnly ? "ro" : "";
    if (!options.empty()) all += (all.empty() ? "" : ",") + options;
    if (!all.empty()) argv.insert(argv.end(), {"-o", all});
    argv.insert(argv.end(), {device, mountPoint});
    return run(argv);
}

std::string slowFsPath()
{
    return test::builtPath("tests/faults/slowfs/slowfs");
}

// Why slowfs cannot be mounted here, "" when it can.
std::string slowFsUnavailableReason(const std::string& program)
{
    if (access("/dev/fuse", R_OK | W_OK) != 0)
        return "no /dev/fuse (the kernel has no FUSE, or this container hides it)";
    if (access(program.c_str(), X_OK) != 0)
        return program + " was not built: libfuse3 is missing (Debian package libfuse3-dev)";
    return "";
}

}  // namespace

namespace {

// A FUSE file system whose files are unlinked before the kernel's release of
// them has reached it (close() does not wait for that) keeps them a moment as
// .fuse_hidden* files. A snapshot of the directory must not see the probe's.
void waitForFuseReleases(const std::string& dir)
{
    for (int tries = 0; tries < 500; ++tries) {
        bool hidden = false;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir, error))
            hidden = hidden || entry.path().filename().string().starts_with(".fuse_hidden");
        if (!hidden) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

bool refusesUnbufferedIo(const std::string& dir)
{
    const std::string path = dir + "/direct-probe";
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_DIRECT | O_CLOEXEC, 0600);
    bool refused = fd < 0 && errno == EINVAL;
    if (fd >= 0) {
        void* block = nullptr;
        if (posix_memalign(&block, 4096, 4096) == 0) {
            refused = pwrite(fd, block, 4096, 0) < 0 && errno == EINVAL;
            free(block);
        }
        close(fd);
    }
    unlink(path.c_str());
    waitForFuseReleases(dir);
    return refused;
}

void fillFileSystem(const std::string& dir)
{
    const int fd = open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
}

std::string mountUnavailableReason()
{
    if (geteuid() != 0) return "mounting test file systems needs root (CI runs as root)";
    return "";
}

MountedFileSystem::MountedFileSystem(FsRequest request)
{
    static const char* const kNames[] = {"ext4",   "vfat",      "tmpfs",    "ramfs",
                                         "btrfs",  "xfs",       "overlay",  "bindfs",
                                         "slowfs", "dm-linear", "dm-crypt", "ntfs-3g"};
    m_name = kNames[static_cast<int>(request.kind)];
    m_why = mountUnavailableReason();
    if (!m_why.empty()) return;
    if (!m_scratch.made()) {
        m_why = "cannot make a scratch directory under /tmp";
        return;
    }
    m_mountPoint = m_scratch.path() + "/mnt";
    m_image = m_scratch.path() + "/image";
    if (mkdir(m_mountPoint.c_str(), 0755) != 0) {
        m_why = "cannot make the mount point: " + std::string(strerror(errno));
        return;
    }
    if (!placeImage(request)) return;
    switch (request.kind) {
    case FsKind::Ext4:
    case FsKind::Btrfs:
    case FsKind::Xfs: m_mounted = makeImage(request) && mountImage(request); break;
    case FsKind::Overlay:
        m_mounted = makeImage(request) && mountBase(request) && mountOverlay(request);
        break;
    case FsKind::Bindfs:
        m_mounted = makeImage(request) && mountBase(request) && mountBindfs(request);
        break;
    case FsKind::Slowed:
        m_mounted = makeImage(request) && mountBase(request) && mountSlowed(request);
        break;
    case FsKind::DmLinear:
    case FsKind::DmCrypt: m_mounted = makeImage(request) && mountOnDeviceMapper(request); break;
    case FsKind::Vfat: m_mounted = makeImage(request) && mountVfat(request); break;
    case FsKind::Ntfs: m_mounted = makeImage(request) && mountNtfs(request); break;
    case FsKind::Tmpfs:
    case FsKind::Ramfs: m_mounted = mountMemory(request); break;
    }
}

// Taken apart from the top down: the mount, slowfs's program (which holds
// the ext4 under it open), the ext4 under an overlay, bindfs or slowfs, the
// device-mapper device, the loop devices.
MountedFileSystem::~MountedFileSystem()
{
    if (m_mounted) unmount(m_mountPoint);
    stopFuseProgram();
    if (m_baseMounted) unmount(m_base);
    removeDeviceMapper();
    detachLoopDevices();
    if (!m_imageHolder.empty()) {
        unlink(m_image.c_str());
        unmount(m_imageHolder);
    }
}

// The image on the place asked for: a tmpfs or a bindfs of its own in the
// scratch directory, or the scratch directory itself.
bool MountedFileSystem::placeImage(const FsRequest& request)
{
    if (request.imageOn == ImagePlace::Scratch) return true;
    const std::string holder = scratch() + "/holder";
    if (mkdir(holder.c_str(), 0755) != 0) {
        m_why = "cannot make " + holder + ": " + strerror(errno);
        return false;
    }
    if (request.imageOn == ImagePlace::Memory) {
        m_why =
            run({"mount", "-t", "tmpfs", "-o", "size=" + std::to_string(request.sizeMiB + 16) + "m",
                 "velmora-image", holder});
    } else {
        const std::string source = scratch() + "/holder-source";
        if (mkdir(source.c_str(), 0755) != 0) {
            m_why = "cannot make " + source + ": " + strerror(errno);
            return false;
        }
        m_why = run({"bindfs", source, holder});
        if (m_why.find("not found") != std::string::npos) m_why += " (Debian package bindfs)";
    }
    if (!m_why.empty()) return false;
    m_imageHolder = holder;
    m_image = holder + "/image";
    return true;
}

// The image mounted as `type` at `at`: on a direct-I/O loop device, or with
// mount -o loop (no direct I/O) when the request says so.
std::string MountedFileSystem::mountLoop(const FsRequest& request, const std::string& type,
                                         const std::string& at)
{
    if (request.directLoop)
        return mountOnDirectLoop(type, m_image, request.readOnly, at, request.mountOptions);
    std::string options = request.readOnly ? "loop,ro" : "loop";
    if (!request.mountOptions.empty()) options += "," + request.mountOptions;
    return run({"mount", "-t", type, "-o", options, m_image, at});
}

bool MountedFileSystem::makeImage(const FsRequest& request)
{
    const int fd = open(m_image.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    const bool sized = fd >= 0 && ftruncate(fd, off_t{request.sizeMiB} << 20) == 0;
    if (fd >= 0) close(fd);
    if (!sized) {
        m_why = "cannot make the image file: " + std::string(strerror(errno));
        return false;
    }
    switch (request.kind) {
    case FsKind::Ext4:
    case FsKind::Overlay:
    case FsKind::Bindfs:
    case FsKind::Slowed: m_why = run({"mkfs.ext4", "-q", "-F", "-m", "0", m_image}); break;
    case FsKind::DmLinear:
    case FsKind::DmCrypt: break;  // the file system goes on the device-mapper device
    case FsKind::Xfs:
        m_why = run({"mkfs.xfs", "-q", "-f", m_image});
        if (m_why.find("not found") != std::string::npos) m_why += " (Debian package xfsprogs)";
        break;
    case FsKind::Btrfs:
        m_why = run({"mkfs.btrfs", "-q", "-f", m_image});
        if (m_why.find("not found") != std::string::npos) m_why += " (Debian package btrfs-progs)";
        break;
    case FsKind::Ntfs:
        m_why = run({"mkntfs", "-q", "-F", "-Q", m_image});
        if (m_why.find("not found") != std::string::npos) m_why += " (Debian package ntfs-3g)";
        break;
    default: m_why = run({"mkfs.vfat", m_image}); break;
    }
    return m_why.empty();
}

bool MountedFileSystem::mountImage(const FsRequest& request)
{
    m_why = mountLoop(request, m_name, m_mountPoint);
    return m_why.empty();
}

// The kernel's vfat where it has one (a module loads on demand), else the
// FUSE driver fusefat.
bool MountedFileSystem::mountVfat(const FsRequest& request)
{
    const std::string kernelWhy =
        mountOnDirectLoop("vfat", m_image, request.readOnly, m_mountPoint);
    if (kernelWhy.empty()) {
        m_name = "vfat (kernel)";
        return true;
    }
    m_name = "vfat (fusefat)";
    m_why = run({"fusefat", "-o", request.readOnly ? "ro" : "rw+", m_image, m_mountPoint});
    if (!m_why.empty()) {
        m_why = kernelWhy + "; and " + m_why + " (Debian package fusefat)";
        return false;
    }
    return waitForFuse("fusefat");
}

// ntfs-3g on a direct-I/O loop device, as a desktop mounts an NTFS drive: a
// FUSE file system on a block device (fuseblk).
bool MountedFileSystem::mountNtfs(const FsRequest& request)
{
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
        m_why = "no /dev/fuse (the kernel has no FUSE, or this container hides it)";
        return false;
    }
    m_why = mountOnDirectLoop("ntfs-3g", m_image, request.readOnly, m_mountPoint);
    if (m_why.find("unknown filesystem type") != std::string::npos)
        m_why += " (Debian package ntfs-3g)";
    return m_why.empty() && waitForFuse("ntfs-3g");
}

// A FUSE driver answers once its daemon is up; until then the directory is
// the bare mount point. One that never comes up is detached.
bool MountedFileSystem::waitForFuse(const std::string& program)
{
    for (int i = 0; i < 100; ++i) {
        struct stat point {
        }, parent{};
        if (stat(m_mountPoint.c_str(), &point) == 0 && stat(scratch().c_str(), &parent) == 0 &&
            point.st_dev != parent.st_dev)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    umount2(m_mountPoint.c_str(), MNT_DETACH);
    m_why = program + " did not mount " + m_mountPoint;
    return false;
}

// The ext4 image on its loop device (direct I/O unless the request says
// otherwise), mounted beside the mount point, for the overlay or bindfs on top.
bool MountedFileSystem::mountBase(const FsRequest& request)
{
    m_base = scratch() + "/base";
    if (mkdir(m_base.c_str(), 0755) != 0) {
        m_why = "cannot make the image's mount point: " + std::string(strerror(errno));
        return false;
    }
    m_why = mountLoop(request, "ext4", m_base);
    m_baseMounted = m_why.empty();
    return m_baseMounted;
}

// overlayfs with its upper and work directories on the ext4 image (they must
// share a file system) and its lower one a plain directory beside it.
bool MountedFileSystem::mountOverlay(const FsRequest& request)
{
    const std::string lower = scratch() + "/lower";
    const std::string upper = m_base + "/upper";
    const std::string work = m_base + "/work";
    for (const std::string& dir : {lower, upper, work}) {
        if (mkdir(dir.c_str(), 0755) != 0) {
            m_why = "cannot make " + dir + ": " + strerror(errno);
            return false;
        }
    }
    const std::string data = "lowerdir=" + lower + ",upperdir=" + upper + ",workdir=" + work;
    const unsigned long flags = request.readOnly ? MS_RDONLY : 0;
    if (mount("overlay", m_mountPoint.c_str(), "overlay", flags, data.c_str()) != 0) {
        m_why = "cannot mount overlay: " + std::string(strerror(errno));
        return false;
    }
    return true;
}

// The directory of the ext4 image that bindfs or slowfs shows (the image's
// root holds lost+found).
bool MountedFileSystem::makeShownTree(std::string* tree)
{
    *tree = m_base + "/tree";
    if (mkdir(tree->c_str(), 0755) == 0) return true;
    m_why = "cannot make " + *tree + ": " + strerror(errno);
    return false;
}

// bindfs showing a directory of the ext4 image, the way a user mounts it.
bool MountedFileSystem::mountBindfs(const FsRequest& request)
{
    std::string tree;
    if (!makeShownTree(&tree)) return false;
    std::vector<std::string> argv{"bindfs"};
    if (request.readOnly) argv.insert(argv.end(), {"-o", "ro"});
    argv.insert(argv.end(), {tree, m_mountPoint});
    m_why = run(argv);
    if (m_why.find("not found") != std::string::npos) m_why += " (Debian package bindfs)";
    return m_why.empty() && waitForFuse("bindfs");
}

// slowfs over a directory of the ext4 image, run in the foreground as a
// child of the test, so its log can be read and it never outlives the test.
bool MountedFileSystem::mountSlowed(const FsRequest& request)
{
    const std::string program = slowFsPath();
    m_why = slowFsUnavailableReason(program);
    std::string tree;
    if (!m_why.empty() || !makeShownTree(&tree)) return false;
    std::vector<std::string>& argv = m_fuseArgv;
    argv = {program, "--delay-ms", std::to_string(request.delayMs), "--slow",
            request.slowOperations};
    if (!request.failures.empty()) {
        argv.insert(argv.end(), {"--fail", request.failures, "--fail-delay-ms",
                                 std::to_string(request.failDelayMs)});
    }
    if (!request.pace.empty()) argv.insert(argv.end(), {"--pace", request.pace});
    if (!request.lies.empty())
        argv.insert(argv.end(), {"--lie", request.lies, "--device", m_base + "/device"});
    argv.insert(argv.end(), {tree, m_mountPoint});
    return startSlowfs();
}

bool MountedFileSystem::startSlowfs()
{
    ChildOptions options;
    options.argv = m_fuseArgv;
    m_fuseProgram = std::make_unique<ChildProcess>(options);
    if (waitForFuse("slowfs")) return true;
    m_fuseProgram->pump(100);
    m_why += ": " + trimmed(m_fuseProgram->err());
    return false;
}

bool MountedFileSystem::remount()
{
    if (!m_fuseProgram || !m_mounted) return false;
    unmount(m_mountPoint);
    stopFuseProgram();
    m_mounted = startSlowfs();
    return m_mounted;
}

std::string MountedFileSystem::fuseLog()
{
    if (!m_fuseProgram) return "";
    // All it has said so far: a pump reads the pipe a piece at a time.
    for (size_t said = std::string::npos; said != m_fuseProgram->err().size();) {
        said = m_fuseProgram->err().size();
        m_fuseProgram->pump(0);
    }
    return m_fuseProgram->err();
}

// slowfs ends by itself once unmounted; one that does not is killed.
void MountedFileSystem::stopFuseProgram()
{
    if (m_fuseProgram) m_fuseProgram->wait(10);
    m_fuseProgram.reset();
}

// ext4 on a device-mapper device over the image's direct-I/O loop device: a
// linear mapping, or dm-crypt in plain mode with a throwaway random key.
bool MountedFileSystem::mountOnDeviceMapper(const FsRequest& request)
{
    if (access("/dev/mapper/control", F_OK) != 0) {
        m_why = "the kernel has no device-mapper";
        return false;
    }
    m_why = run({"dmsetup", "targets"});
    if (m_why.find("not found") != std::string::npos) m_why += " (Debian package dmsetup)";
    if (!m_why.empty()) return false;
    const std::string loop = attachDirectLoop(m_image, false, &m_why);
    if (loop.empty()) return false;
    static int made = 0;
    const std::string name =
        "velmora-test-" + std::to_string(getpid()) + "-" + std::to_string(made++);
    if (request.kind == FsKind::DmLinear) {
        const std::string sectors = std::to_string(uint64_t{request.sizeMiB} << 11);
        m_why =
            run({"dmsetup", "create", name, "--table", "0 " + sectors + " linear " + loop + " 0"});
    } else {
        m_why = run({"cryptsetup", "open", "--type", "plain", "--cipher", "aes-xts-plain64",
                     "--key-size", "256", "--key-file", "/dev/urandom", loop, name});
        if (m_why.find("not found") != std::string::npos)
            m_why += " (Debian package cryptsetup-bin)";
    }
    if (!m_why.empty()) return false;
    m_dmDevice = name;
    const std::string device = "/dev/mapper/" + name;
    m_why = run({"mkfs.ext4", "-q", "-F", "-m", "0", device});
    if (m_why.empty()) {
        std::vector<std::string> argv{"mount", "-t", "ext4"};
        if (request.readOnly) argv.insert(argv.end(), {"-o", "ro"});
        argv.insert(argv.end(), {device, m_mountPoint});
        m_why = run(argv);
    }
    return m_why.empty();
}

void MountedFileSystem::removeDeviceMapper()
{
    if (m_dmDevice.empty()) return;
    runCommand({"dmsetup", "remove", "--retry", m_dmDevice});
    m_dmDevice.clear();
}

bool MountedFileSystem::mountMemory(const FsRequest& request)
{
    const bool tmpfs = request.kind == FsKind::Tmpfs;
    const std::string data = tmpfs ? "size=" + std::to_string(request.sizeMiB) + "m" : "";
    const unsigned long flags = request.readOnly ? MS_RDONLY : 0;
    if (mount(m_name.c_str(), m_mountPoint.c_str(), m_name.c_str(), flags, data.c_str()) != 0) {
        m_why = "cannot mount " + m_name + ": " + strerror(errno);
        return false;
    }
    return true;
}

// A busy file system is detached lazily rather than left mounted.
void MountedFileSystem::unmount(const std::string& mountPoint)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (umount2(mountPoint.c_str(), 0) == 0 || errno == EINVAL || errno == ENOENT) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    umount2(mountPoint.c_str(), MNT_DETACH);
}

// The loop devices over the image, detached once it is unmounted.
void MountedFileSystem::detachLoopDevices()
{
    if (m_image.empty() || access(m_image.c_str(), F_OK) != 0) return;
    const ChildResult list = runCommand({"losetup", "-j", m_image});
    std::istringstream lines(list.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(':');
        if (colon != std::string::npos) runCommand({"losetup", "-d", line.substr(0, colon)});
    }
}

}  // namespace velmora::faults
