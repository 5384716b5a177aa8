// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "engine/storage/drives.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// Parent directories are made first because ofstream does not make them. The stream is a
// temporary, so the file is flushed and closed before the function returns and a probe can read it
// at once.
void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Sets HOME for one test and puts the old value back.
class HomeOverride {
public:
    // A null home means that HOME is unset for the test, which differs from setting it to an empty
    // string.
    explicit HomeOverride(const char* home)
    {
        // The old value is copied before HOME changes, since the pointer from getenv may not
        // survive setenv or unsetenv.
        if (const char* old = std::getenv("HOME")) m_old = old;
        if (home) {
            setenv("HOME", home, 1);
        } else {
            unsetenv("HOME");
        }
    }
    ~HomeOverride()
    {
        if (m_old) {
            setenv("HOME", m_old->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }

private:
    // Empty when HOME was not set at the start; the destructor then unsets it again.
    std::optional<std::string> m_old;
};

// A sysfs tree with the shapes real machines have: partitions without a flag
// of their own, disks behind USB and MMC hosts, a CD drive with the flag set.
class FakeSysfs {
public:
    // Each disk has to be added before its partitions, because a partition takes its path from the
    // disk's entry in m_paths.
    explicit FakeSysfs(const std::string& root) : m_root(root)
    {
        const std::string pci = "devices/pci0000:00/";
        disk("8:0", pci + "0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda", "0");
        partition("8:1", "8:0", "sda1");
        // The flag is "0" here as for sda; only the usb2 part of the path tells the two disks
        // apart.
        disk("8:16", pci + "0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb",
             "0");
        partition("8:17", "8:16", "sdb1");
        disk("8:48", pci + "0000:00:17.0/ata3/host2/target2:0:0/2:0:0:0/block/sdd", "1");
        partition("8:49", "8:48", "sdd1");
        disk("11:0", pci + "0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0/block/sr0", "1");
        // Again the flag is "0", so a removable answer for this card has to come from its place
        // under an MMC host.
        disk("179:0", "devices/platform/fe320000.mmc/mmc_host/mmc0/mmc0:aaaa/block/mmcblk0", "0");
        partition("179:1", "179:0", "mmcblk0p1");
    }

private:
    void disk(const std::string& number, const std::string& devicePath, const char* removable)
    {
        // Writing the flag file also makes the device's directory, which the link then points to.
        writeFile(m_root / devicePath / "removable", removable);
        link(number, devicePath);
    }
    void partition(const std::string& number, const std::string& diskNumber, const char* name)
    {
        // at() throws for a disk that was not added, so a wrong order in the constructor fails at
        // once. For 8:17 the path is that of 8:16 with /sdb1 added.
        const std::string devicePath = m_paths.at(diskNumber) + "/" + name;
        // No removable file is written here, so the answer for a partition has to be found at its
        // disk.
        fs::create_directories(m_root / devicePath);
        link(number, devicePath);
    }
    void link(const std::string& number, const std::string& devicePath)
    {
        fs::create_directories(m_root / "dev/block");
        // The target is relative to dev/block, so two steps up reach m_root: dev/block/8:1 points
        // to ../../devices/ and so on. The tree therefore works under whatever scratch path it is
        // built in.
        fs::create_directory_symlink("../../" + devicePath, m_root / "dev/block" / number);
        m_paths[number] = devicePath;
    }

    fs::path m_root;
    // Device number to device path relative to m_root, for disks and partitions alike.
    std::map<std::string, std::string> m_paths;
};

TEST(SystemDriveProbe, TellsRemovableDevicesFromSysfs)
{
    ScratchDir dir;
    ASSERT_TRUE(dir.made());
    FakeSysfs sysfs(dir.path());
    // The probe takes the scratch directory as its sysfs root, so the machine's own devices have
    // no say in the answers.
    SystemDriveProbe probe(dir.path());
    const struct {
        DeviceNumber device;
        bool removable;
        const char* why;
    } cases[] = {
        {{8, 0}, false, "SATA disk"},
        {{8, 1}, false, "SATA partition"},
        {{8, 16}, true, "USB disk"},
        {{8, 17}, true, "USB partition"},
        {{8, 48}, true, "card reader with the removable flag"},
        {{8, 49}, true, "partition of a disk with the removable flag"},
        {{11, 0}, true, "CD drive"},
        {{179, 1}, true, "SD card partition on the MMC bus"},
        {{9, 9}, false, "unknown device"},
    };
    // 9:9 has no link in the tree; a device that cannot be looked up counts as not removable.
    for (const auto& c : cases) EXPECT_EQ(probe.isRemovable(c.device), c.removable) << c.why;
}

TEST(SystemDriveProbe, AnswersForRealPaths)
{
    ScratchDir dir;
    ASSERT_TRUE(dir.made());
    const std::string file = dir.path() + "/file";
    writeFile(file, "x");
    SystemDriveProbe probe;

    EXPECT_TRUE(probe.canCreateDirectoryIn(dir.path()));
    EXPECT_FALSE(probe.canCreateDirectoryIn(file));
    EXPECT_FALSE(probe.canCreateDirectoryIn(dir.path() + "/missing"));
    EXPECT_TRUE(probe.isNonDirectory(file));
    EXPECT_FALSE(probe.isNonDirectory(dir.path()));
    // A path that does not exist is neither a place for a directory nor a non-directory: both
    // questions are answered with false.
    EXPECT_FALSE(probe.isNonDirectory(dir.path() + "/missing"));
    EXPECT_EQ(probe.blockDeviceOfNode(file), std::nullopt);
    EXPECT_EQ(probe.blockDeviceOfNode(dir.path() + "/missing"), std::nullopt);
    // Root is not held back by mode bits, so a 0500 directory proves something only for an
    // ordinary user.
    if (geteuid() != 0) {
        const std::string locked = dir.path() + "/locked";
        fs::create_directory(locked);
        chmod(locked.c_str(), 0500);
        EXPECT_FALSE(probe.canCreateDirectoryIn(locked));
        chmod(locked.c_str(), 0700);
    }
}

TEST(SystemDriveProbe, ReadsTheDeviceNumberOfABlockNode)
{
    ScratchDir dir;
    ASSERT_TRUE(dir.made());
    const std::string node = dir.path() + "/sdb1";
    // Only the number stored in the node is read, so no device 8:17 has to exist. Making the node
    // needs a privilege that test runs often lack, hence the skip.
    if (mknod(node.c_str(), S_IFBLK | 0600, makedev(8, 17)) != 0) {
        GTEST_SKIP() << "making a device node needs privileges";
    }
    SystemDriveProbe probe;
    EXPECT_EQ(probe.blockDeviceOfNode(node), (DeviceNumber{8, 17}));
}

TEST(SystemDriveProbe, HomeDirectoryIsResolved)
{
    ScratchDir dir;
    ASSERT_TRUE(dir.made());
    const std::string real = dir.path() + "/real/ann";
    const std::string link = dir.path() + "/link";
    fs::create_directories(real);
    fs::create_directory_symlink(real, link);
    SystemDriveProbe probe;
    {
        HomeOverride home(link.c_str());
        // The expected path is made canonical too, as the scratch directory may itself lie behind
        // a link.
        EXPECT_EQ(probe.homeDirectory(), fs::canonical(real).string());
    }
    {
        const std::string missing = dir.path() + "/gone/ann/";
        HomeOverride home(missing.c_str());
        // A home that does not exist cannot be resolved; it comes back as written, less the
        // trailing slash.
        EXPECT_EQ(probe.homeDirectory(), dir.path() + "/gone/ann");
    }
    {
        // With HOME unset the answer comes from the user's passwd entry. Each override lives in
        // its own block, so the old value is back before the next case starts.
        HomeOverride home(nullptr);
        const passwd* user = getpwuid(getuid());
        ASSERT_NE(user, nullptr);
        std::error_code error;
        const auto expected = fs::canonical(user->pw_dir, error);
        // The passwd home may be missing on a build machine; then the unresolved text is expected.
        EXPECT_EQ(probe.homeDirectory(), error ? std::string(user->pw_dir) : expected.string());
    }
}

// A directory the user cannot create anything in, even as root (the
// immutable flag), until the object ends.
class LockedDirectory {
public:
    // Ordinary users are stopped by mode 0500. Root ignores mode bits, so for root the immutable
    // flag is set instead, which not every file system supports; callers must ask locked() before
    // relying on it.
    explicit LockedDirectory(const std::string& path) : m_path(path)
    {
        if (geteuid() != 0) {
            m_locked = chmod(path.c_str(), 0500) == 0;
            return;
        }
        m_locked = setImmutable(true);
    }
    ~LockedDirectory()
    {
        // Nothing is undone unless the lock was made. A flag left on would keep even root from
        // removing the directory.
        if (!m_locked) return;
        if (geteuid() != 0) {
            chmod(m_path.c_str(), 0700);
        } else {
            setImmutable(false);
        }
    }
    bool locked() const { return m_locked; }

private:
    bool setImmutable(bool on)
    {
        const int fd = open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        // The other flags are kept as read. If reading them failed, done is already false and the
        // && below keeps this made-up value from being written.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }

    std::string m_path;
    bool m_locked = false;
};

// Mount points in a scratch directory, looked at with the real probe.
TEST(DiscoverDrives, UsesTheRealFileSystemForRootPaths)
{
    ScratchDir dir;
    ASSERT_TRUE(dir.made());
    // The probe resolves HOME, so the mount points must be canonical as well for a home to be
    // recognised as lying below one of them.
    const std::string base = fs::canonical(dir.path()).string();
    for (const char* sub : {"/open", "/with blank", "/sys", "/locked/ann"}) {
        fs::create_directories(base + sub);
    }
    writeFile(base + "/file", "x");
    // Made after the directories, since /locked/ann could not be created any more, and declared
    // after dir, so that it unlocks before the scratch directory goes.
    LockedDirectory locked(base + "/locked");
    if (!locked.locked()) GTEST_SKIP() << "cannot lock a directory here";
    // The sysfs root is an empty directory, so no device is known as removable and each item reads
    // "Hard Disk".
    SystemDriveProbe probe(base + "/sys");
    ASSERT_FALSE(probe.canCreateDirectoryIn(base + "/locked"));

    // /file is a mount point that is no directory and is missing from both expected lists, while
    // /absent stays listed although nothing is there. The table is not in path order; the expected
    // items are.
    const std::string mountinfo = "1 0 8:1 / " + base + "/open rw - ext4 /dev/sdx1 rw\n" +
                                  "2 0 8:2 / " + base + "/locked rw - ext4 /dev/sdx2 rw\n" +
                                  "3 0 8:3 / " + base + "/file rw - ext4 /dev/sdx3 rw\n" +
                                  "4 0 8:4 / " + base + "/with\\040blank rw - ext4 /dev/sdx4 rw\n" +
                                  "5 0 8:5 / " + base + "/absent rw - ext4 /dev/sdx5 rw\n";
    // With the home at /locked/ann, the unwritable /locked mount is offered through that home.
    // With a home below /absent that does not exist, /locked and /absent are both listed by their
    // mount points.
    const struct {
        std::string home;
        std::vector<std::string> items;
    } cases[] = {
        {base + "/locked/ann",
         {base + "/absent (Hard Disk)", base + "/locked/ann (Hard Disk)",
          base + "/open (Hard Disk)", base + "/with blank (Hard Disk)"}},
        // A home that is not there is no place for the work directory.
        {base + "/absent/ann",
         {base + "/absent (Hard Disk)", base + "/locked (Hard Disk)", base + "/open (Hard Disk)",
          base + "/with blank (Hard Disk)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home);
        HomeOverride home(c.home.c_str());
        std::vector<std::string> texts;
        for (const DriveItem& item : discoverDrives(mountinfo, probe)) {
            texts.push_back(item.itemText());
        }
        EXPECT_EQ(texts, c.items);
    }
}

// The real machine's mounts are unknown, so only what should hold on any machine is checked: there
// is a default, its root path is a directory, and no item lies in /proc or /sys.
TEST(ListDrives, ListsThisMachine)
{
    const auto items = listDrives();
    ASSERT_FALSE(items.empty());
    const int index = defaultDriveIndex(items);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, static_cast<int>(items.size()));
    EXPECT_TRUE(fs::is_directory(items[index].rootPath)) << items[index].itemText();
    for (const DriveItem& item : items) {
        // The slash in the prefix matters: a mount point such as /process would not be taken for
        // one below /proc.
        EXPECT_FALSE(item.mountPoint.starts_with("/proc/") || item.mountPoint == "/proc");
        EXPECT_FALSE(item.mountPoint.starts_with("/sys/") || item.mountPoint == "/sys");
    }
}

}  // namespace
}  // namespace velmora
