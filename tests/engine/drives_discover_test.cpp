// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "drives_fake_probe.h"
#include "engine/storage/drives.h"
#include "engine/storage/drives_kind.h"

namespace velmora {
namespace {

using test::FakeDriveProbe;

// Checks how a mount table becomes the list of drives a user can pick from, and which of them is
// chosen at first. Mount tables recorded as text files go into discoverDrives together with a
// FakeDriveProbe, which stands in for the machine: its home directory, writable paths, removable
// devices and block nodes. The resulting texts and the default index are then compared. The later
// tests skip the table and give hand-made mount entries straight to the rules for hiding a mount
// and naming its kind.
std::string readFixture(const std::string& name)
{
    // Finds the tables next to this source file, so the source tree must still be where it was
    // compiled. A table that cannot be opened reads as empty text, which gives no drives and shows
    // up as a list mismatch.
    const auto path = std::filesystem::path(__FILE__).parent_path() / "mountinfo" / name;
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> texts(const std::vector<DriveItem>& items)
{
    std::vector<std::string> texts;
    for (const DriveItem& item : items) texts.push_back(item.itemText());
    return texts;
}

// The probe is fresh for each machine, so setUp states only what differs from its defaults.
// defaultIndex counts within items.
struct Machine {
    const char* name;
    const char* fixture;
    std::function<void(FakeDriveProbe&)> setUp;
    std::vector<std::string> items;
    int defaultIndex;
};

TEST(DiscoverDrives, ListsTheDrivesOfEachMachine)
{
    const Machine machines[] = {
        {"laptop of user ann",
         "laptop.txt",
         [](FakeDriveProbe& p) {
             p.home = "/home/ann";
             // /home itself is not in this list but /home/ann is, so the entry for that mount is
             // listed as /home/ann and becomes the default.
             p.writable = {"/media/ann/KINGSTON",
                           "/media/ann/My Photos",
                           "/tmp",
                           "/dev/shm",
                           "/mnt/nas",
                           "/run/media/ann/CAMERA",
                           "/home/ann"};
             // These device numbers are what turn KINGSTON and CAMERA into removable drives. The
             // next machine uses the same table without them and gets Hard Disk for both.
             p.removable = {{8, 17}, {179, 1}};
         },
         {"/ (Hard Disk)", "/boot/efi (Hard Disk)", "/dev/shm (RAM Disk)", "/home/ann (Hard Disk)",
          "/media/ann/KINGSTON (Removable)", "/media/ann/My Photos (Hard Disk)",
          "/media/cdrom (CD-ROM)", "/mnt/nas (Remote)", "/run/media/ann/CAMERA (Removable)",
          "/tmp (RAM Disk)"},
         3},
        {"laptop, home unknown",
         "laptop.txt",
         [](FakeDriveProbe&) {},
         {"/ (Hard Disk)", "/boot/efi (Hard Disk)", "/dev/shm (RAM Disk)", "/home (Hard Disk)",
          "/media/ann/KINGSTON (Hard Disk)", "/media/ann/My Photos (Hard Disk)",
          "/media/cdrom (CD-ROM)", "/mnt/nas (Remote)", "/run/media/ann/CAMERA (Hard Disk)",
          "/tmp (RAM Disk)"},
         0},
        {"bind mounts and a stacked /dev/shm, root user",
         "bind.txt",
         [](FakeDriveProbe& p) {
             p.home = "/root";
             // /var/www and /data/archive are writable too but are not expected in the list, since
             // another path already stands for the same drive.
             p.writable = {"/", "/srv/data", "/var/www", "/data/archive", "/mnt/a", "/dev/shm"};
         },
         {"/ (Hard Disk)", "/dev/shm (RAM Disk)", "/mnt/a (Hard Disk)", "/srv/data (Hard Disk)"},
         0},
        {"btrfs subvolumes for / and /home, USB stick with btrfs",
         "btrfs_home.txt",
         [](FakeDriveProbe& p) {
             p.home = "/home/ann";
             p.writable = {"/mnt/stick", "/home/ann"};
             // btrfs mounts carry a device number of their own that names no disk. The source path
             // has to be looked up here first: /dev/sdb1 leads to 8:17, which the next line marks
             // as removable.
             p.blockNodes = {{"/dev/nvme0n1p2", {259, 2}}, {"/dev/sdb1", {8, 17}}};
             p.removable = {{8, 17}};
         },
         {"/home/ann (Hard Disk)", "/boot/efi (Hard Disk)", "/mnt/stick (Removable)"},
         0},
        {"container with file bind mounts",
         "container.txt",
         [](FakeDriveProbe& p) {
             p.home = "/root";
             p.writable = {"/", "/dev/shm", "/workspace/project"};
             p.files = {"/etc/resolv.conf", "/etc/hostname", "/etc/hosts"};
         },
         {"/ (\?\?\?)", "/dev/shm (RAM Disk)", "/workspace/project (Hard Disk)"},
         0},
    };
    for (const Machine& machine : machines) {
        SCOPED_TRACE(machine.name);
        FakeDriveProbe probe;
        machine.setUp(probe);
        const auto items = discoverDrives(readFixture(machine.fixture), probe);
        EXPECT_EQ(texts(items), machine.items);
        EXPECT_EQ(defaultDriveIndex(items), machine.defaultIndex);
    }
}

TEST(DiscoverDrives, ShowsTheTopmostOfStackedMounts)
{
    FakeDriveProbe probe;
    const auto items = discoverDrives(readFixture("bind.txt"), probe);
    const auto shm = std::find_if(items.begin(), items.end(),
                                  [](const DriveItem& i) { return i.mountPoint == "/dev/shm"; });
    ASSERT_NE(shm, items.end());
    // The stacked mounts share their mount point, so only the device number tells which of them
    // was kept. The extra parentheses stop the comma in the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(shm->device, (DeviceNumber{0, 31}));
}

TEST(DiscoverDrives, HomeOnAWritableMountKeepsTheMountPointAsRoot)
{
    FakeDriveProbe probe;
    probe.home = "/home/ann";
    probe.writable = {"/home"};
    const auto items = discoverDrives(readFixture("laptop.txt"), probe);
    // With no drives the index is -1, and at() then throws instead of reading outside the list.
    EXPECT_EQ(items.at(defaultDriveIndex(items)).itemText(), "/home (Hard Disk)");
}

TEST(DiscoverDrives, UnwritableHomeLeavesTheMountPointAsRoot)
{
    FakeDriveProbe probe;
    probe.home = "/home/ann";
    // Nothing is marked writable, so the entry that holds the home keeps its mount point. With the
    // same table and a writable /home/ann, the machine test above expects /home/ann instead.
    const auto items = discoverDrives(readFixture("btrfs_home.txt"), probe);
    EXPECT_EQ(items.at(defaultDriveIndex(items)).itemText(), "/ (Hard Disk)");
}

TEST(DiscoverDrives, EmptyOrUnreadableTableGivesNoDrives)
{
    FakeDriveProbe probe;
    probe.home = "/home/ann";
    EXPECT_TRUE(discoverDrives("", probe).empty());
    EXPECT_TRUE(discoverDrives("garbage\n\n- - -\n", probe).empty());
    EXPECT_EQ(defaultDriveIndex({}), -1);
}

TEST(DefaultDriveIndex, PrefersHomeThenRootThenFirst)
{
    // Gives the item the same root path as its mount point, as for a drive whose root was not
    // moved to the home directory.
    auto item = [](const char* mountPoint, bool holdsHome) {
        DriveItem i;
        i.mountPoint = i.rootPath = mountPoint;
        i.holdsHome = holdsHome;
        return i;
    };
    // The home wins although "/" comes earlier. Without a home "/" wins over an earlier /boot, and
    // with neither the first item is taken.
    EXPECT_EQ(defaultDriveIndex({item("/", false), item("/home", true)}), 1);
    EXPECT_EQ(defaultDriveIndex({item("/boot", false), item("/", false)}), 1);
    EXPECT_EQ(defaultDriveIndex({item("/a", false), item("/b", false)}), 0);
}

// The default device has major number 0, which Linux gives to file systems without a block device.
// Cases that stand for a real disk pass their own number.
MountEntry mount(const char* fsType, const char* mountPoint, DeviceNumber device = {0, 40},
                 const char* source = "none")
{
    MountEntry e;
    e.fsType = fsType;
    e.mountPoint = mountPoint;
    e.device = device;
    e.source = source;
    e.root = "/";
    return e;
}

TEST(IsHiddenMount, HidesSystemTreesAndPseudoFilesystems)
{
    // Paths are matched by whole components: /devices, /system and /runner only begin like /dev,
    // /sys and /run and stay visible. /dev/shm is shown but a mount below it is not, while for
    // /run/media it is the other way round.
    const struct {
        MountEntry mount;
        bool hidden;
    } cases[] = {
        {mount("tmpfs", "/run/user/1000"), true},
        {mount("tmpfs", "/run/media"), true},
        {mount("vfat", "/run/media/ann/X", {8, 1}), false},
        {mount("tmpfs", "/dev/shm"), false},
        {mount("tmpfs", "/dev/shm/sub"), true},
        {mount("ext4", "/sys/firmware/x", {8, 1}), true},
        {mount("ext4", "/proc/fs/x", {8, 1}), true},
        {mount("overlay", "/"), false},
        {mount("overlay", "/var/lib/docker/overlay2/x/merged"), true},
        {mount("squashfs", "/snap/core22/1122", {7, 0}), true},
        {mount("cgroup2", "/mnt/cgroup"), true},
        {mount("tmpfs", "/devices"), false},
        {mount("ext4", "/system", {8, 1}), false},
        {mount("ext4", "/runner", {8, 1}), false},
        {mount("tmpfs", "/tmp"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isHiddenMount(c.mount), c.hidden) << c.mount.fsType << " " << c.mount.mountPoint;
    }
}

TEST(DriveKindOf, NamesTheKindOfEachFilesystem)
{
    FakeDriveProbe probe;
    probe.blockNodes = {{"/dev/sdb1", {8, 17}}, {"/dev/nvme0n1p2", {259, 2}}};
    probe.removable = {{8, 17}, {8, 32}};
    // A real device number such as 8:32 is looked up as it is. With major 0 the source path is
    // resolved first, so fuseblk on /dev/sdb1 becomes 8:17 and removable. A source without a node,
    // such as /dev/mapper/gone, still counts as a hard disk.
    const struct {
        MountEntry mount;
        const char* kind;
    } cases[] = {
        {mount("ext4", "/", {8, 1}, "/dev/sda1"), kKindHardDisk},
        {mount("ext4", "/m", {8, 32}, "/dev/sdc"), kKindRemovable},
        {mount("fuseblk", "/m", {0, 40}, "/dev/sdb1"), kKindRemovable},
        {mount("btrfs", "/", {0, 30}, "/dev/nvme0n1p2"), kKindHardDisk},
        {mount("btrfs", "/", {0, 30}, "/dev/mapper/gone"), kKindHardDisk},
        {mount("cifs", "/m", {0, 50}, "//server/share"), kKindRemote},
        {mount("9p", "/m", {0, 51}, "hostshare"), kKindRemote},
        {mount("fuse.sshfs", "/m", {0, 52}, "ann@host:"), kKindRemote},
        {mount("udf", "/m", {11, 0}, "/dev/sr0"), kKindCdRom},
        {mount("ramfs", "/m", {0, 53}, "ramfs"), kKindRamDisk},
        {mount("ext4", "/m", {252, 0}, "/dev/zram0"), kKindRamDisk},
        // FUSE says so, with its program where the type names it; bindfs
        // mounts as plain "fuse".
        {mount("fuse.encfs", "/m", {0, 54}, "encfs"), "FUSE (encfs)"},
        {mount("fuse", "/m", {0, 56}, "/home/ann/tree"), "FUSE"},
        {mount("overlay", "/", {0, 55}, "overlay"), kKindUnknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listedKindOf(c.mount, probe), c.kind) << c.mount.fsType << " " << c.mount.source;
    }
}

}  // namespace
}  // namespace velmora
