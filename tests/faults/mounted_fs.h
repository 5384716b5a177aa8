// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A real file system of the test's own, mounted in a fresh directory under
// /tmp: an ext4, vfat, btrfs, xfs or NTFS (ntfs-3g) loop image, a tmpfs or a
// ramfs, or a stack over an ext4 image: overlayfs, bindfs, the suite's own slowfs (which makes
// chosen requests wait), or ext4 on a device-mapper device (linear or crypt)
// over the loop device. Unmounted, slowfs's program ended, device-mapper
// devices removed and loop devices detached, in the reverse order of their
// making, and its directory removed when the object goes, also when the test
// has failed. Mounting needs root; when it cannot be done, why() says why,
// for the test's skip message.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace velmora::test {
class ChildProcess;
}

namespace velmora::faults {

enum class FsKind {
    Ext4,
    Vfat,
    Tmpfs,
    Ramfs,
    Btrfs,
    Xfs,
    Overlay,
    Bindfs,
    Slowed,
    DmLinear,
    DmCrypt,
    Ntfs
};

// Room for a 1 MB run beside the 64 MiB a run keeps free on the drive.
inline constexpr uint32_t kRoomyMiB = 128;

// Where an image file lies: in the scratch directory (on the machine's disk),
// on a tmpfs of its own (in memory), or on a bindfs over a scratch directory
// (a FUSE file system).
enum class ImagePlace { Scratch, Memory, Fuse };

struct FsRequest {
    FsKind kind = FsKind::Ext4;
    uint32_t sizeMiB = kRoomyMiB;  // the image's or the tmpfs's size
    bool readOnly = false;
    // Images: their loop device reads and writes with direct I/O, so the page
    // cache under it serves nothing; false for a plain mount -o loop (also the
    // ext4 under an overlay, bindfs or slowfs).
    bool directLoop = true;
    ImagePlace imageOn = ImagePlace::Scratch;
    std::string mountOptions = "";  // images: -o for the mount, e.g. "data=journal"
    // Slowed: how long the slow requests wait, and which they are (the names
    // slowfs takes after --slow: unlink, rmdir, mkdir, create, write, ...).
    int delayMs = 1500;
    std::string slowOperations = "unlink,rmdir";
    // Slowed: the reads or writes that fail once enough of them have passed,
    // as slowfs takes them after --fail ("read=EIO@5M"), and how long each
    // failing one waits first; "" for none.
    std::string failures = "";
    int failDelayMs = 0;
    // Slowed: the reads or writes that slow down once enough of them have
    // passed, as slowfs takes them after --pace ("write=40@128M": 40 MB/s
    // after 128 MiB; "write=20>8/6s@16M": from 20 to 8 MB/s over 6 s, then 8;
    // "write=20~8/2s@16M": 20 and 8 MB/s by turns, 2 s each); "" for none.
    std::string pace = "";
    // Slowed: how the data lies, as slowfs takes it after --lie ("wrap=64M",
    // "flip=1000", "cache=8"); the data is then kept in base()/../device; "" for none.
    std::string lies = "";
};

class MountedFileSystem {
public:
    explicit MountedFileSystem(FsRequest request);
    ~MountedFileSystem();
    MountedFileSystem(const MountedFileSystem&) = delete;
    MountedFileSystem& operator=(const MountedFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& why() const { return m_why; }
    const std::string& mountPoint() const { return m_mountPoint; }
    // The directory that holds the mount point (and the image), mode 0700.
    const std::string& scratch() const { return m_scratch.path(); }
    // "ext4", "vfat (kernel)", "vfat (fusefat)", "tmpfs", "ramfs", "btrfs",
    // "xfs", "overlay", "bindfs", "slowfs", "dm-linear", "dm-crypt", "ntfs-3g".
    const std::string& name() const { return m_name; }
    // The image file of the loop device, "" for tmpfs and ramfs.
    const std::string& image() const { return m_image; }
    // overlay, bindfs and slowfs: the ext4 image's mount point, which holds
    // the upper and work directories or the directory bindfs or slowfs shows.
    const std::string& base() const { return m_base; }
    // slowfs: what its program has said so far, a "slowfs: start OP PATH" line
    // as each slow request begins and "slowfs: end OP PATH" as it ends, and
    // "slowfs: fail OP PATH: REASON" for each request made to fail.
    std::string fuseLog();
    // slowfs: unmounted and its program ended, then mounted again as before,
    // as a drive is unplugged and plugged in; what its lies kept only in
    // memory is lost. False (and why()) when it did not come back.
    bool remount();

private:
    bool makeImage(const FsRequest& request);
    bool mountImage(const FsRequest& request);
    bool mountVfat(const FsRequest& request);
    bool mountNtfs(const FsRequest& request);
    bool mountMemory(const FsRequest& request);
    bool mountOverlay(const FsRequest& request);
    bool mountBindfs(const FsRequest& request);
    bool mountSlowed(const FsRequest& request);
    bool startSlowfs();
    bool makeShownTree(std::string* tree);
    void stopFuseProgram();
    bool mountOnDeviceMapper(const FsRequest& request);
    bool mountBase(const FsRequest& request);
    bool waitForFuse(const std::string& program);
    static void unmount(const std::string& mountPoint);
    void removeDeviceMapper();
    void detachLoopDevices();
    bool placeImage(const FsRequest& request);
    std::string mountLoop(const FsRequest& request, const std::string& type, const std::string& at);

    test::ScratchDir m_scratch;  // declared first: removed after the unmount
    std::string m_image;
    std::string m_mountPoint;
    std::string m_name;
    std::string m_why;
    std::string m_base;      // overlay, bindfs: the ext4 image's mount point
    std::string m_dmDevice;  // device-mapper: the name of the device made
    std::unique_ptr<test::ChildProcess> m_fuseProgram;  // slowfs, in the foreground
    std::vector<std::string> m_fuseArgv;                // how it was started
    bool m_mounted = false;
    bool m_baseMounted = false;
    std::string m_imageHolder;  // the tmpfs or bindfs the image lies on, if any
};

// Whether the file system holding dir refuses an unbuffered open or transfer
// the way the kernel says it: EINVAL.
bool refusesUnbufferedIo(const std::string& dir);

// Why mounting cannot be tried at all ("" when it can): not root.
std::string mountUnavailableReason();

// Fills the file system under `dir` to its last byte with the file dir/filler.
void fillFileSystem(const std::string& dir);

}  // namespace velmora::faults
