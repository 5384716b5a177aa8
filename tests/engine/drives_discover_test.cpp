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

std::string ReadFixture(const std::string& name)
{
    const auto path = std::filesystem::path(__FILE__).parent_path() / "mountinfo" / name;
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Texts(const std::vector<DriveItem>& items)
{
    std::vector<std::string> texts;
    for (const DriveItem& item : items) texts.push_back(item.ItemText());
    return texts;
}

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
        {"laptop of user ann", "laptop.txt",
         [](FakeDriveProbe& p) {
             p.home = "/home/ann";
             p.writable = {"/media/ann/KINGSTON", "/media/ann/My Photos", "/tmp", "/dev/shm",
                           "/mnt/nas", "/run/media/ann/CAMERA", "/home/ann"};
             p.removable = {{8, 17}, {179, 1}};
         },
         {"/ (Hard Disk)", "/boot/efi (Hard Disk)", "/dev/shm (RAM Disk)",
          "/home/ann (Hard Disk)", "/media/ann/KINGSTON (Removable)",
          "/media/ann/My Photos (Hard Disk)", "/media/cdrom (CD-ROM)", "/mnt/nas (Remote)",
          "/run/media/ann/CAMERA (Removable)", "/tmp (RAM Disk)"},
         3},
        {"laptop, home unknown", "laptop.txt", [](FakeDriveProbe&) {},
         {"/ (Hard Disk)", "/boot/efi (Hard Disk)", "/dev/shm (RAM Disk)", "/home (Hard Disk)",
          "/media/ann/KINGSTON (Hard Disk)", "/media/ann/My Photos (Hard Disk)",
          "/media/cdrom (CD-ROM)", "/mnt/nas (Remote)", "/run/media/ann/CAMERA (Hard Disk)",
          "/tmp (RAM Disk)"},
         0},
        {"bind mounts and a stacked /dev/shm, root user", "bind.txt",
         [](FakeDriveProbe& p) {
             p.home = "/root";
             p.writable = {"/", "/srv/data", "/var/www", "/data/archive", "/mnt/a", "/dev/shm"};
         },
         {"/ (Hard Disk)", "/dev/shm (RAM Disk)", "/mnt/a (Hard Disk)",
          "/srv/data (Hard Disk)"},
         0},
        {"btrfs subvolumes for / and /home, USB stick with btrfs", "btrfs_home.txt",
         [](FakeDriveProbe& p) {
             p.home = "/home/ann";
             p.writable = {"/mnt/stick", "/home/ann"};
             p.blockNodes = {{"/dev/nvme0n1p2", {259, 2}}, {"/dev/sdb1", {8, 17}}};
             p.removable = {{8, 17}};
         },
         {"/home/ann (Hard Disk)", "/boot/efi (Hard Disk)", "/mnt/stick (Removable)"},
         0},
        {"container with file bind mounts", "container.txt",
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
        const auto items = DiscoverDrives(ReadFixture(machine.fixture), probe);
        EXPECT_EQ(Texts(items), machine.items);
        EXPECT_EQ(DefaultDriveIndex(items), machine.defaultIndex);
    }
}

TEST(DiscoverDrives, ShowsTheTopmostOfStackedMounts)
{
    FakeDriveProbe probe;
    const auto items = DiscoverDrives(ReadFixture("bind.txt"), probe);
    const auto shm = std::find_if(items.begin(), items.end(),
                                  [](const DriveItem& i) { return i.mountPoint == "/dev/shm"; });
    ASSERT_NE(shm, items.end());
    EXPECT_EQ(shm->device, (DeviceNumber{0, 31}));
}

TEST(DiscoverDrives, HomeOnAWritableMountKeepsTheMountPointAsRoot)
{
    FakeDriveProbe probe;
    probe.home = "/home/ann";
    probe.writable = {"/home"};
    const auto items = DiscoverDrives(ReadFixture("laptop.txt"), probe);
    EXPECT_EQ(items.at(DefaultDriveIndex(items)).ItemText(), "/home (Hard Disk)");
}

TEST(DiscoverDrives, UnwritableHomeLeavesTheMountPointAsRoot)
{
    FakeDriveProbe probe;
    probe.home = "/home/ann";
    const auto items = DiscoverDrives(ReadFixture("btrfs_home.txt"), probe);
    EXPECT_EQ(items.at(DefaultDriveIndex(items)).ItemText(), "/ (Hard Disk)");
}

TEST(DiscoverDrives, EmptyOrUnreadableTableGivesNoDrives)
{
    FakeDriveProbe probe;
    probe.home = "/home/ann";
    EXPECT_TRUE(DiscoverDrives("", probe).empty());
    EXPECT_TRUE(DiscoverDrives("garbage\n\n- - -\n", probe).empty());
    EXPECT_EQ(DefaultDriveIndex({}), -1);
}

TEST(DefaultDriveIndex, PrefersHomeThenRootThenFirst)
{
    auto item = [](const char* mountPoint, bool holdsHome) {
        DriveItem i;
        i.mountPoint = i.rootPath = mountPoint;
        i.holdsHome = holdsHome;
        return i;
    };
    EXPECT_EQ(DefaultDriveIndex({item("/", false), item("/home", true)}), 1);
    EXPECT_EQ(DefaultDriveIndex({item("/boot", false), item("/", false)}), 1);
    EXPECT_EQ(DefaultDriveIndex({item("/a", false), item("/b", false)}), 0);
}

MountEntry Mount(const char* fsType, const char* mountPoint, DeviceNumber device = {0, 40},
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
    const struct {
        MountEntry mount;
        bool hidden;
    } cases[] = {
        {Mount("tmpfs", "/run/user/1000"), true},
        {Mount("tmpfs", "/run/media"), true},
        {Mount("vfat", "/run/media/ann/X", {8, 1}), false},
        {Mount("tmpfs", "/dev/shm"), false},
        {Mount("tmpfs", "/dev/shm/sub"), true},
        {Mount("ext4", "/sys/firmware/x", {8, 1}), true},
        {Mount("ext4", "/proc/fs/x", {8, 1}), true},
        {Mount("overlay", "/"), false},
        {Mount("overlay", "/var/lib/docker/overlay2/x/merged"), true},
        {Mount("squashfs", "/snap/core22/1122", {7, 0}), true},
        {Mount("cgroup2", "/mnt/cgroup"), true},
        {Mount("tmpfs", "/devices"), false},
        {Mount("ext4", "/system", {8, 1}), false},
        {Mount("ext4", "/runner", {8, 1}), false},
        {Mount("tmpfs", "/tmp"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsHiddenMount(c.mount), c.hidden) << c.mount.fsType << " " << c.mount.mountPoint;
    }
}

TEST(DriveKindOf, NamesTheKindOfEachFilesystem)
{
    FakeDriveProbe probe;
    probe.blockNodes = {{"/dev/sdb1", {8, 17}}, {"/dev/nvme0n1p2", {259, 2}}};
    probe.removable = {{8, 17}, {8, 32}};
    const struct {
        MountEntry mount;
        const char* kind;
    } cases[] = {
        {Mount("ext4", "/", {8, 1}, "/dev/sda1"), kKindHardDisk},
        {Mount("ext4", "/m", {8, 32}, "/dev/sdc"), kKindRemovable},
        {Mount("fuseblk", "/m", {0, 40}, "/dev/sdb1"), kKindRemovable},
        {Mount("btrfs", "/", {0, 30}, "/dev/nvme0n1p2"), kKindHardDisk},
        {Mount("btrfs", "/", {0, 30}, "/dev/mapper/gone"), kKindHardDisk},
        {Mount("cifs", "/m", {0, 50}, "//server/share"), kKindRemote},
        {Mount("9p", "/m", {0, 51}, "hostshare"), kKindRemote},
        {Mount("fuse.sshfs", "/m", {0, 52}, "ann@host:"), kKindRemote},
        {Mount("udf", "/m", {11, 0}, "/dev/sr0"), kKindCdRom},
        {Mount("ramfs", "/m", {0, 53}, "ramfs"), kKindRamDisk},
        {Mount("ext4", "/m", {252, 0}, "/dev/zram0"), kKindRamDisk},
        {Mount("fuse.encfs", "/m", {0, 54}, "encfs"), kKindUnknown},
        {Mount("overlay", "/", {0, 55}, "overlay"), kKindUnknown},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(DriveKindOf(c.mount, probe), c.kind) << c.mount.fsType << " " << c.mount.source;
    }
}

}  // namespace
}  // namespace velmora
