// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/storage_stack.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/storage/cache_verdict.h"
#include "engine/storage/drives_mountinfo.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// Disk paths are relative to sys/ and carry no leading slash; the builder methods put "sys/" in
// front. The last component is the kernel name the probe should report. No fixture file names the
// bus, so sda and sdc, whose names have the same form, can be told apart as SATA/SCSI and USB
// through their paths alone. Keep the bus components intact when editing one.
const std::string kSataSda =
    "devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda";
const std::string kSataSdb =
    "devices/pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0/block/sdb";
const std::string kUsbSdc =
    "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdc";
// The PCI function 0000:3d:00.0 is an ancestor of the disk, and the row with the two-lane slot
// puts the link speed and width files there. Unlike the SATA and USB paths, this one has no
// "block" component.
const std::string kNvme = "devices/pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0/nvme0n1";
const std::string kVirtio = "devices/pci0000:00/0000:00:04.0/virtio1/block/vda";
const std::string kMmc = "devices/platform/fe320000.mmc/mmc_host/mmc0/mmc0:aaaa/block/mmcblk0";
// Ends in a slash so that a kernel name can be appended directly, as in kVirtual + "dm-0".
const std::string kVirtual = "devices/virtual/block/";

// A /proc and /sys tree as a machine shows them, written into a scratch directory.
class FakeSystem {
public:
    // One line of the mount table.
    FakeSystem& mount(const std::string& number, const std::string& mountPoint,
                      const std::string& type, const std::string& source,
                      const std::string& superOptions = "rw")
    {
        // Incremented before use, so the first line has id 21 and ids do not repeat within one
        // system.
        ++m_mountId;
        // For example, mount("8:1", "/", "ext4", "/dev/sda1") gives "21 1 8:1 / / rw,relatime
        // shared:1 - ext4 /dev/sda1 rw". The lone dash ends the optional fields, and after it come
        // type, source and super options. The per-mount options are fixed, so a row varies the
        // super options alone.
        m_mountinfo += std::to_string(m_mountId) + " 1 " + number + " / " + mountPoint +
                       " rw,relatime shared:1 - " + type + " " + source + " " + superOptions + "\n";
        // The whole table so far is stored again on every call, because file() replaces the
        // earlier text. A table set by hand through file() would be lost at the next mount(),
        // which is why the row with a garbage table calls no mount().
        return file("proc/self/mountinfo", m_mountinfo);
    }
    // The path must be relative. Joining an absolute path to the scratch root would discard the
    // root, and writeTo() would then aim at the real /proc or /sys. The text is stored byte for
    // byte, so a caller adds the newline itself, and a second call for the same path wins.
    FakeSystem& file(const std::string& path, const std::string& text)
    {
        m_files[path] = text;
        return *this;
    }
    // A symbolic link, its target given from the root of the tree.
    FakeSystem& link(const std::string& path, const std::string& target)
    {
        // The target need not exist or even lie inside the tree; the rows with broken links depend
        // on that.
        m_links[path] = target;
        return *this;
    }
    // The rotational flag is a string so that a row can write something that is no number, such as
    // "banana". An empty model writes no model file, which is how a disk without that attribute
    // looks to the probe. Model text gets no newline added, so rows can include the blank padding
    // that drives report.
    FakeSystem& disk(const std::string& number, const std::string& path,
                     const std::string& model = "", const std::string& rotational = "0")
    {
        if (!model.empty()) file("sys/" + path + "/device/model", model);
        return file("sys/" + path + "/queue/rotational", rotational + "\n").device(number, path);
    }
    // A partition is tied to its disk by its directory lying inside the disk's directory, not by a
    // slaves link. The file holds "1" even for sda2: the rows expect the name from the directory,
    // not from this number.
    FakeSystem& partition(const std::string& number, const std::string& diskPath,
                          const std::string& name)
    {
        return file("sys/" + diskPath + "/" + name + "/partition", "1\n")
            .device(number, diskPath + "/" + name);
    }
    // A device-mapper or md device over `slaves` (paths under sys/).
    FakeSystem& mapper(const std::string& number, const std::string& name,
                       const std::string& dmName, const std::string& uuid,
                       const std::vector<std::string>& slaves)
    {
        const std::string path = kVirtual + name;
        // The uuid prefix is what separates the kinds in the rows: "CRYPT-" is expected as
        // DmCrypt, "LVM-" as DmLvm, and an empty uuid as DmOther. Both files are written even when
        // the strings are empty, so an unnamed device has an empty name file rather than a missing
        // one.
        file("sys/" + path + "/dm/name", dmName + "\n").file("sys/" + path + "/dm/uuid", uuid);
        return withSlaves(path, slaves).device(number, path);
    }
    FakeSystem& md(const std::string& number, const std::string& name, const std::string& level,
                   const std::vector<std::string>& slaves)
    {
        const std::string path = kVirtual + name;
        return file("sys/" + path + "/md/level", level + "\n")
            .withSlaves(path, slaves)
            .device(number, path);
    }
    // There is no slaves link here. What lies below a loop device has to be found by looking up
    // its backing file's path in the mount table, so a row that wants a longer chain must also
    // mount the file system holding that file.
    FakeSystem& loop(const std::string& number, const std::string& name,
                     const std::string& backingFile, const std::string& dio)
    {
        const std::string path = kVirtual + name;
        return file("sys/" + path + "/loop/backing_file", backingFile + "\n")
            .file("sys/" + path + "/loop/dio", dio + "\n")
            .device(number, path);
    }
    // Joins a device number from the mount table to a directory under sys/ through the
    // sys/dev/block link. The builders for disks, partitions, mappers, md and loop devices end
    // here; without the link the probe has nothing to follow from the number, and the rows then
    // expect the mount source in place of a chain.
    FakeSystem& device(const std::string& number, const std::string& path)
    {
        return file("sys/" + path + "/dev", number + "\n")
            .link("sys/dev/block/" + number, "sys/" + path);
    }

    // Leaves the builder unchanged, so the same description can be written under another root.
    // Call it on a fresh directory: create_symlink throws if the link already exists.
    void writeTo(const fs::path& root) const
    {
        for (const auto& [path, text] : m_files) {
            fs::create_directories((root / path).parent_path());
            // The temporary stream is closed at the end of the statement, so the text is written
            // out before the probe opens the file. Binary mode keeps the control bytes of the
            // garbage rows as given.
            std::ofstream(root / path, std::ios::binary) << text;
        }
        for (const auto& [path, target] : m_links) {
            const fs::path at = root / path;
            fs::create_directories(at.parent_path());
            // Links are made relative, so they resolve within the scratch directory wherever it
            // lies. From sys/dev/block/8:0 to a target under sys/devices the link begins
            // "../../devices/". The target ".." becomes "../../../..", three steps up to the root
            // and one more out of it, which is what the out-of-tree row needs.
            fs::create_symlink((root / target).lexically_relative(at.parent_path()), at);
        }
    }

private:
    FakeSystem& withSlaves(const std::string& path, const std::vector<std::string>& slaves)
    {
        // The link is named after the last path component, so a slave .../sda/sda1 appears as
        // slaves/sda1. The order of the vector is not kept on disk, so expected chains should list
        // siblings in name order. An empty list creates no slaves directory.
        for (const std::string& slave : slaves)
            link("sys/" + path + "/slaves/" + fs::path(slave).filename().string(), "sys/" + slave);
        return *this;
    }

    // Starts well above 1, the parent id written on each line, so no generated mount has the id of
    // that parent.
    int m_mountId = 20;
    std::string m_mountinfo;
    std::map<std::string, std::string> m_files;
    std::map<std::string, std::string> m_links;
};

// One row of the table. The directory is a path to look up in the fake mount table and is not
// created in the scratch tree. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct StackCase {
    std::string name;
    FakeSystem system;
    std::string directory;
    std::string line;  // "" for a row whose check says what matters
    FsFamily family;
    std::vector<std::string> chain;  // names, depth first
    std::vector<BlockKind> kinds;
    // May be null when the line, the chain and the kinds already say enough. It holds what the
    // description does not show, such as depths, optional values and cache verdicts.
    std::function<void(const StorageStack&)> check;
    // Stands last with a default so that ordinary rows can leave it out. False means that chain
    // and kinds are not compared, which differs from leaving them empty: empty lists demand an
    // empty chain.
    bool checkChain = true;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// StackCase. Without it a failing row would be printed as a dump of its bytes.
void PrintTo(const StackCase& row, std::ostream* out)
{
    *out << row.name;
}

// dm devices each over the next, deeper than any real machine stacks them.
FakeSystem deepMapperChain(int count)
{
    FakeSystem system;
    system.mount("254:0", "/", "ext4", "/dev/dm-0");
    for (int i = count - 1; i >= 0; --i) {
        std::vector<std::string> below;
        // With a count of 40, dm-0 lies over dm-1 and so on down to dm-39, which gets no slave and
        // ends the chain. The loop runs from the bottom up, but the order has no effect because
        // the builder stores paths in maps.
        if (i + 1 < count) below.push_back(kVirtual + "dm-" + std::to_string(i + 1));
        system.mapper("254:" + std::to_string(i), "dm-" + std::to_string(i), "", "", below);
    }
    return system;
}

using K = BlockKind;

// A read test of 200 MiB at a rate, on a disk the test does not watch.
TestCacheFacts readAt(double bytesPerSecond)
{
    TestCacheFacts facts;
    // This is 209715200 bytes. The expected reasons call it 200 MB, so their figures count in
    // units of 2^20 bytes; a change to this size changes those texts too.
    facts.readBytes = uint64_t{200} << 20;
    facts.bytesPerSecond = bytesPerSecond;
    return facts;
}

// A read test of 200 MiB whose bytes the stack's bottom devices all moved.
TestCacheFacts provenRead(const StorageStack& stack)
{
    // A rate of 0 cannot exceed a link's limit, so the verdict rests on the device kind and the
    // traffic counters and not on speed.
    TestCacheFacts facts = readAt(0);
    facts.traffic.devices = bottomDevices(stack);
    // One total for the bottom devices together, equal to what the test read. With two devices
    // under an array it is still 200 MiB, not 200 MiB for each.
    facts.traffic.readBytes = facts.readBytes;
    return facts;
}

// Rows for working machines come first, then trees with parts damaged or absent. The fields follow
// the order of StackCase: name, tree, probed directory, expected line, family, chain names, kinds
// and an extra check. Chain and kinds are parallel lists, so a device added to one needs its entry
// in the other.
std::vector<StackCase> stackCases()
{
    const std::string sda2 = kSataSda + "/sda2";
    return {
        {"SataPartition",
         FakeSystem()
             .mount("8:1", "/", "ext4", "/dev/sda1", "rw,errors=remount-ro")
             .mount("0:40", "/home/annex", "tmpfs", "tmpfs")
             .disk("8:0", kSataSda, "ST2000DM008-2FR1  \n", "1")
             .partition("8:1", kSataSda, "sda1"),
         "/home/ann",
         "ext4 on sda1 on sda (SATA/SCSI, ST2000DM008-2FR1, rotational)",
         FsFamily::Local,
         {"sda1", "sda"},
         {K::Partition, K::Disk},
         [](const StorageStack& s) {
             // /home/annex is mounted too, and its text starts with "/home/ann". A plain prefix
             // comparison would pick that tmpfs; mount points must match at whole path components.
             EXPECT_EQ(s.mountPoint, "/");
             // The per-mount options come first and the super options are joined on after a comma,
             // hence the second "rw".
             EXPECT_EQ(s.mountOptions, "rw,relatime,rw,errors=remount-ro");
             EXPECT_EQ(s.device, (DeviceNumber{8, 1}));
             EXPECT_EQ(s.chain[1].rotational, true);
         }},
        {"Nvme",
         FakeSystem()
             .mount("259:2", "/", "xfs", "/dev/nvme0n1p2")
             .disk("259:0", kNvme, "Samsung SSD 980                         \n")
             .file("sys/" + kNvme + "/device/firmware_rev", "3B4QFXO7\n")
             .file("sys/" + kNvme + "/queue/scheduler", "[none] mq-deadline kyber\n")
             .partition("259:2", kNvme, "nvme0n1p2"),
         "/srv",
         "xfs on nvme0n1p2 on nvme0n1 (NVMe, Samsung SSD 980)",
         FsFamily::Local,
         {"nvme0n1p2", "nvme0n1"},
         {K::Partition, K::Disk},
         [](const StorageStack& s) {
             // The file holds "0", so the value must be a known false and not an empty optional.
             // The description says nothing in either case, so this check is what tells them
             // apart.
             EXPECT_EQ(s.chain[1].rotational, false);
             EXPECT_EQ(s.chain[1].firmware, "3B4QFXO7");
             // The scheduler file lists the choices and puts the active one in brackets: "[none]
             // mq-deadline kyber" must give "none".
             EXPECT_EQ(s.chain[1].scheduler, "none");
         }},
        {"VirtioWholeDisk",
         FakeSystem().mount("253:0", "/", "ext4", "/dev/vda").disk("253:0", kVirtio),
         "/",
         "ext4 on vda (virtio)",
         FsFamily::Local,
         {"vda"},
         {K::Disk},
         nullptr},
        // RAM block devices are memory, whatever their counters show; the
        // counters of a virtual disk prove only that the guest's device moved
        // the bytes, and the proof names it.
        {"ZramIsMemory",
         FakeSystem()
             .mount("252:0", "/mnt/scratch", "ext4", "/dev/zram0")
             .disk("252:0", kVirtual + "zram0"),
         "/mnt/scratch",
         "ext4 on zram0 (RAM)",
         FsFamily::Local,
         {"zram0"},
         {K::Disk},
         [](const StorageStack& s) {
             // The same facts make a Xen or network block device "proven", so here the kind of
             // device has to outrank its counters.
             const CacheJudgement judged = judgeCache(s, provenRead(s));
             EXPECT_EQ(judged.verdict, CacheVerdict::NotBypassed);
             EXPECT_EQ(judged.reason, "zram0 is a RAM block device: the data is in memory");
         }},
        {"BrdUnderALoopIsMemory",
         FakeSystem()
             .mount("7:0", "/mnt/image", "ext4", "/dev/loop0")
             .mount("1:0", "/mnt/ram", "xfs", "/dev/ram0")
             .loop("7:0", "loop0", "/mnt/ram/a.img", "1")
             .disk("1:0", kVirtual + "ram0"),
         "/mnt/image",
         "ext4 on loop0 (backing file /mnt/ram/a.img, direct I/O) on ram0 (RAM)",
         FsFamily::Local,
         {"loop0", "ram0"},
         {K::Loop, K::Disk},
         [](const StorageStack& s) {
             // The image /mnt/ram/a.img lies on the mount numbered 1:0, which leads to ram0. The
             // verdict must come from that bottom device even though the top of the chain is an
             // ordinary loop device with direct I/O.
             EXPECT_EQ(judgeCache(s, provenRead(s)).reason,
                       "ram0 is a RAM block device: the data is in memory");
         }},
        {"XenDisk",
         FakeSystem()
             .mount("202:1", "/", "ext4", "/dev/xvda1")
             .disk("202:0", "devices/vbd-51712/block/xvda")
             .partition("202:1", "devices/vbd-51712/block/xvda", "xvda1"),
         "/",
         "ext4 on xvda1 on xvda (Xen)",
         FsFamily::Local,
         {"xvda1", "xvda"},
         {K::Partition, K::Disk},
         [](const StorageStack& s) {
             EXPECT_EQ(judgeCache(s, provenRead(s)).reason,
                       "proven: the virtual disk moved 200 MB for 200 MB read; its host may cache");
         }},
        {"NetworkBlockDevices",
         FakeSystem()
             .mount("9:0", "/srv", "ext4", "/dev/md0")
             .md("9:0", "md0", "raid1", {kVirtual + "nbd0", kVirtual + "rbd0"})
             .disk("43:0", kVirtual + "nbd0")
             .disk("251:0", kVirtual + "rbd0"),
         "/srv",
         "ext4 on md0 (raid1) on [nbd0 (NBD) + rbd0 (RBD)]",
         FsFamily::Local,
         {"md0", "nbd0", "rbd0"},
         {K::Md, K::Disk, K::Disk},
         [](const StorageStack& s) {
             // Both nbd0 and rbd0 are at the bottom of the array, so the reason uses the plural
             // while the figure stays the combined 200 MB.
             EXPECT_EQ(
                 judgeCache(s, provenRead(s)).reason,
                 "proven: the virtual disks moved 200 MB for 200 MB read; its host may cache");
         }},
        {"Usb",
         FakeSystem()
             .mount("8:33", "/media/ann/STICK", "exfat", "/dev/sdc1")
             .disk("8:32", kUsbSdc, "Flash Disk")
             .partition("8:33", kUsbSdc, "sdc1"),
         "/media/ann/STICK/photos",
         "exfat on sdc1 on sdc (USB, Flash Disk)",
         FsFamily::Local,
         {"sdc1", "sdc"},
         {K::Partition, K::Disk},
         nullptr},
        // A USB 3 stick in a USB 2.0 port: the storage line says so, and a
        // figure above what USB 2.0 carries is marked, not passed off as the stick's.
        {"UsbThreeStickInAUsbTwoPort",
         FakeSystem()
             .mount("8:33", "/media/ann/STICK", "exfat", "/dev/sdc1")
             .disk("8:32", kUsbSdc, "Flash Disk")
             .partition("8:33", kUsbSdc, "sdc1")
             .file("sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/speed", "480\n")
             .file("sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/version", " 3.20\n"),
         "/media/ann/STICK",
         "exfat on sdc1 on sdc (USB, USB 2.0 of USB 3.2, Flash Disk)",
         FsFamily::Local,
         {"sdc1", "sdc"},
         {K::Partition, K::Disk},
         [](const StorageStack& s) {
             // 480 Mbit/s is 60 MB/s before overhead. A rate of 40e6 bytes per second fits below
             // that and passes, while 120e6, or 960 Mbit/s, cannot have crossed the link. No
             // devices are watched here, so the rate is what separates the two outcomes.
             EXPECT_EQ(judgeCache(s, readAt(40e6)).verdict, CacheVerdict::Bypassed);
             EXPECT_EQ(judgeCache(s, readAt(120e6)).reason,
                       "faster than its USB 2.0 link (480 Mbit/s): not the drive");
         }},
        // An x4 drive in a slot wired for two lanes: the wrong slot, as reviewers check.
        {"NvmeInATwoLaneSlot",
         FakeSystem()
             .mount("259:2", "/", "xfs", "/dev/nvme0n1p2")
             .disk("259:0", kNvme, "Samsung SSD 980\n")
             .partition("259:2", kNvme, "nvme0n1p2")
             .file("sys/devices/pci0000:00/0000:00:1d.0/0000:3d:00.0/current_link_speed",
                   "8.0 GT/s PCIe\n")
             .file("sys/devices/pci0000:00/0000:00:1d.0/0000:3d:00.0/current_link_width", "2\n")
             .file("sys/devices/pci0000:00/0000:00:1d.0/0000:3d:00.0/max_link_speed",
                   "8.0 GT/s PCIe\n")
             .file("sys/devices/pci0000:00/0000:00:1d.0/0000:3d:00.0/max_link_width", "4\n"),
         "/srv",
         "xfs on nvme0n1p2 on nvme0n1 (NVMe, PCIe 3.0 x2 of x4, Samsung SSD 980)",
         FsFamily::Local,
         {"nvme0n1p2", "nvme0n1"},
         {K::Partition, K::Disk},
         [](const StorageStack& s) {
             // PCIe 3.0 carries about 985 MB/s per lane after encoding, so two lanes give about
             // 1970 MB/s: 1900e6 fits and 2500e6 does not. Four lanes would carry about 3940 MB/s,
             // so the second check would fail if the drive's maximum width were used instead of
             // the current one.
             EXPECT_EQ(judgeCache(s, readAt(1900e6)).verdict, CacheVerdict::Bypassed);
             EXPECT_EQ(judgeCache(s, readAt(2500e6)).reason,
                       "faster than its PCIe 3.0 x2 link (8.0 GT/s x2): not the drive");
         }},
        {"Mmc",
         FakeSystem()
             .mount("179:2", "/", "ext4", "/dev/mmcblk0p2")
             .disk("179:0", kMmc)
             .partition("179:2", kMmc, "mmcblk0p2"),
         "/home/pi",
         "ext4 on mmcblk0p2 on mmcblk0 (MMC/SD)",
         FsFamily::Local,
         {"mmcblk0p2", "mmcblk0"},
         {K::Partition, K::Disk},
         nullptr},
        {"LoopWithoutDirectIo",
         FakeSystem()
             .mount("253:0", "/", "ext4", "/dev/vda")
             .mount("7:0", "/mnt/image", "ext4", "/dev/loop0")
             .disk("253:0", kVirtio)
             .loop("7:0", "loop0", "/var/lib/images/a.img", "0"),
         "/mnt/image",
         "ext4 on loop0 (backing file /var/lib/images/a.img, no direct I/O) on vda (virtio)",
         FsFamily::Local,
         {"loop0", "vda"},
         {K::Loop, K::Disk},
         [](const StorageStack& s) {
             EXPECT_EQ(s.chain[0].loopDirectIo, false);
             // The backing file has no mount of its own above it but "/", whose number 253:0 leads
             // to vda. The disk then joins the loop's own chain, one level down.
             EXPECT_EQ(s.chain[1].depth, 1u);
         }},
        {"LoopWithDirectIoOnDeletedFile",
         FakeSystem()
             .mount("253:0", "/", "ext4", "/dev/vda")
             .mount("7:1", "/mnt/image", "xfs", "/dev/loop1")
             .disk("253:0", kVirtio)
             .loop("7:1", "loop1", "/tmp/b.img (deleted)", "1"),
         "/mnt/image",
         "xfs on loop1 (backing file /tmp/b.img (deleted), direct I/O) on vda (virtio)",
         FsFamily::Local,
         {"loop1", "vda"},
         {K::Loop, K::Disk},
         nullptr},
        {"LuksOverPartition",
         FakeSystem()
             .mount("254:0", "/", "ext4", "/dev/mapper/cryptroot")
             .disk("8:0", kSataSda, "", "1")
             .partition("8:2", kSataSda, "sda2")
             .mapper("254:0", "dm-0", "cryptroot", "CRYPT-LUKS2-4f1c-cryptroot", {sda2}),
         "/",
         "ext4 on dm-0 (crypt cryptroot) on sda2 on sda (SATA/SCSI, rotational)",
         FsFamily::Local,
         {"dm-0", "sda2", "sda"},
         {K::DmCrypt, K::Partition, K::Disk},
         [](const StorageStack& s) {
             // Slaves name the layer directly below, so sda is absent here although it follows in
             // the chain.
             EXPECT_EQ(s.chain[0].slaves, std::vector<std::string>{"sda2"});
         }},
        {"LvmOverRaid1",
         FakeSystem()
             .mount("254:1", "/", "ext4", "/dev/mapper/vg0-root")
             .disk("8:0", kSataSda)
             .partition("8:1", kSataSda, "sda1")
             .disk("8:16", kSataSdb)
             .partition("8:17", kSataSdb, "sdb1")
             .md("9:0", "md0", "raid1", {kSataSda + "/sda1", kSataSdb + "/sdb1"})
             .mapper("254:1", "dm-1", "vg0-root", "LVM-abcdef", {kVirtual + "md0"}),
         "/var",
         "ext4 on dm-1 (LVM vg0-root) on md0 (raid1) on [sda1 on sda (SATA/SCSI) + sdb1 on sdb "
         "(SATA/SCSI)]",
         FsFamily::Local,
         {"dm-1", "md0", "sda1", "sda", "sdb1", "sdb"},
         {K::DmLvm, K::Md, K::Partition, K::Disk, K::Partition, K::Disk},
         [](const StorageStack& s) {
             EXPECT_EQ(s.chain[1].slaves, (std::vector<std::string>{"sda1", "sdb1"}));
             // Depth counts layers, not positions. Element 4 is sdb1, yet its depth is 2, the same
             // as sda1 at element 2, because both lie directly under md0.
             EXPECT_EQ(s.chain[4].depth, 2u);
         }},
        {"BtrfsTwoDevices",
         FakeSystem()
             .mount("0:31", "/data", "btrfs", "/dev/sdb1", "rw,space_cache=v2,subvol=/")
             .disk("8:0", kSataSda)
             .partition("8:1", kSataSda, "sda1")
             .disk("8:16", kSataSdb)
             .partition("8:17", kSataSdb, "sdb1")
             .partition("8:18", kSataSdb, "sdb2")
             .file("sys/fs/btrfs/features/mixed_groups", "0\n")
             .link("sys/fs/btrfs/9b1e/devices/sdb2", "sys/" + kSataSdb + "/sdb2")
             .link("sys/fs/btrfs/c3d4/devices/sda1", "sys/" + kSataSda + "/sda1")
             .link("sys/fs/btrfs/c3d4/devices/sdb1", "sys/" + kSataSdb + "/sdb1"),
         "/data",
         "btrfs on [sda1 on sda (SATA/SCSI) + sdb1 on sdb (SATA/SCSI)]",
         FsFamily::Btrfs,
         {"sda1", "sda", "sdb1", "sdb"},
         {K::Partition, K::Disk, K::Partition, K::Disk},
         [](const StorageStack& s) {
             // The mount's number 0:31 belongs to no block device, so the members must come from
             // sys/fs/btrfs. The source /dev/sdb1 is listed under c3d4, which also brings in sda1.
             // The other file system, 9b1e, holds sdb2 on the same disk and must be left out, and
             // the features directory has no device list at all.
             EXPECT_EQ(s.btrfsDevices, (std::vector<std::string>{"sda1", "sdb1"}));
         }},
        {"Zfs",
         FakeSystem()
             .mount("0:45", "/tank/home", "zfs", "tank/home", "rw,xattr,posixacl")
             .file("sys/module/zfs/version", "2.1.11\n"),
         "/tank/home/ann",
         "zfs tank/home (ZFS 2.1.11)",
         FsFamily::Zfs,
         {},
         {},
         [](const StorageStack& s) { EXPECT_EQ(s.zfsVersion, "2.1.11"); }},
        {"Nfs4",
         FakeSystem().mount("0:52", "/net/data", "nfs4", "server:/export", "rw,vers=4.2"),
         "/net/data",
         "nfs4 from server:/export",
         FsFamily::Network,
         {},
         {},
         nullptr},
        {"Cifs",
         FakeSystem()
             .mount("8:1", "/", "ext4", "/dev/sda1")
             .mount("0:60", "/mnt/share", "cifs", "//nas/share", "rw,vers=3.1.1"),
         "/mnt/share/x",
         "cifs from //nas/share",
         FsFamily::Network,
         {},
         {},
         nullptr},
        {"Sshfs",
         FakeSystem().mount("0:70", "/home/ann/remote", "fuse.sshfs", "user@host:/dir"),
         "/home/ann/remote",
         "fuse.sshfs from user@host:/dir",
         FsFamily::Fuse,
         {},
         {},
         [](const StorageStack& s) { EXPECT_EQ(s.fuseSubtype, "sshfs"); }},
        {"OverlayUpperOnExt4",
         FakeSystem()
             .mount("8:1", "/var/lib/docker", "ext4", "/dev/sda1")
             .mount("0:80", "/", "overlay", "overlay",
                    "rw,lowerdir=/var/lib/docker/l/A:/var/lib/docker/l/B,upperdir=/var/lib/docker/"
                    "overlay2/abc/diff,workdir=/var/lib/docker/overlay2/abc/work"),
         "/app",
         "overlay (upper on ext4 on /dev/sda1)",
         FsFamily::Overlay,
         {},
         {},
         [](const StorageStack& s) {
             EXPECT_EQ(s.overlayUpperFsType, "ext4");
             // Stops this check before the element access below if nothing was found. The upper
             // directory lies under /var/lib/docker, so the stack beneath is that mount; this tree
             // has no sys/ entries, so the line falls back to the source /dev/sda1.
             ASSERT_EQ(s.under.size(), 1u);
             EXPECT_EQ(s.under[0].mountPoint, "/var/lib/docker");
         }},
        // The stack goes on below loop backing files and overlay upper
        // directories to the file systems that hold them.
        {"LoopOverAnImageInMemory",
         FakeSystem()
             .mount("253:0", "/", "ext4", "/dev/vda")
             .mount("0:30", "/dev/shm", "tmpfs", "tmpfs", "rw,size=8g")
             .mount("7:0", "/mnt/s", "ext4", "/dev/loop0")
             .disk("253:0", kVirtio)
             .loop("7:0", "loop0", "/dev/shm/s.img", "1"),
         "/mnt/s",
         "ext4 on loop0 (backing file /dev/shm/s.img, direct I/O) on tmpfs",
         FsFamily::Local,
         {"loop0"},
         {K::Loop},
         [](const StorageStack& s) {
             // This is an index into the stack's list of file systems below, not a flag, so 0
             // means the first entry. The image is on /dev/shm, a longer match than "/", and tmpfs
             // has no block device with which the chain could continue.
             EXPECT_EQ(s.chain[0].under, 0);
             ASSERT_EQ(s.under.size(), 1u);
             EXPECT_EQ(s.under[0].family, FsFamily::Memory);
         }},
        {"LoopInALoopOverAnImageOnFuse",
         FakeSystem()
             .mount("253:0", "/", "ext4", "/dev/vda")
             .mount("0:40", "/srv/fuse", "fuse.bindfs", "/srv/source")
             .mount("7:1", "/mnt/outer", "ext4", "/dev/loop1")
             .mount("7:2", "/mnt/inner", "ext4", "/dev/loop2")
             .disk("253:0", kVirtio)
             .loop("7:1", "loop1", "/srv/fuse/outer.img", "1")
             .loop("7:2", "loop2", "/mnt/outer/inner.img", "1"),
         "/mnt/inner",
         "ext4 on loop2 (backing file /mnt/outer/inner.img, direct I/O) on loop1 (backing file "
         "/srv/fuse/outer.img, direct I/O) on fuse.bindfs from /srv/source",
         FsFamily::Local,
         {"loop2", "loop1"},
         {K::Loop, K::Loop},
         [](const StorageStack& s) {
             // The inner image sits on loop1, which simply continues the chain. The outer image
             // sits on a FUSE mount without a block device, so the reference to the file system
             // below belongs to the second loop and not the first.
             EXPECT_EQ(s.chain[1].under, 0);
             ASSERT_EQ(s.under.size(), 1u);
             EXPECT_EQ(s.under[0].fuseSubtype, "bindfs");
         }},
        {"OverlayUpperOnABufferedLoop",
         FakeSystem()
             .mount("253:0", "/", "ext4", "/dev/vda")
             .mount("7:3", "/mnt/img", "ext4", "/dev/loop3")
             .mount("0:81", "/merged", "overlay", "overlay",
                    "rw,lowerdir=/lower,upperdir=/mnt/img/upper,workdir=/mnt/img/work")
             .disk("253:0", kVirtio)
             .loop("7:3", "loop3", "/var/a.img", "0"),
         "/merged",
         "overlay (upper on ext4 on loop3 (backing file /var/a.img, no direct I/O) on vda "
         "(virtio))",
         FsFamily::Overlay,
         {},
         {},
         [](const StorageStack& s) {
             ASSERT_EQ(s.under.size(), 1u);
             // The two are loop3 and vda. The overlay's own chain stays empty, since its devices
             // belong to the upper directory's stack.
             EXPECT_EQ(s.under[0].chain.size(), 2u);
         }},
        {"Tmpfs",
         FakeSystem().mount("0:25", "/tmp", "tmpfs", "tmpfs", "rw,size=8g"),
         "/tmp/x",
         "tmpfs",
         FsFamily::Memory,
         {},
         {},
         nullptr},

        // Broken trees: whatever cannot be read stays unknown.
        {"NoSys",
         FakeSystem().mount("8:1", "/", "ext4", "/dev/sda1"),
         "/",
         "ext4 on /dev/sda1",
         FsFamily::Local,
         {},
         {},
         nullptr},
        {"NoMountTable",
         FakeSystem().file("proc/self/mountinfo", "garbage\n\x01\x02 - -\n"),
         "/",
         "unknown",
         FsFamily::Unknown,
         {},
         {},
         [](const StorageStack& s) { EXPECT_EQ(s.mountPoint, ""); }},
        {"GarbageInFiles",
         FakeSystem()
             .mount("7:0", "/", "ext4", "/dev/loop0")
             .loop("7:0", "loop0", "\x07\x08", "maybe")
             .file("sys/" + kVirtual + "md0/md/level", "raid1"),
         "/",
         "ext4 on loop0",
         FsFamily::Local,
         {"loop0"},
         {K::Loop},
         [](const StorageStack& s) {
             // "maybe" is neither "0" nor "1", so the result is unknown rather than off. A backing
             // path made of control bytes is dropped as well, which leaves the bare "loop0" in the
             // line.
             EXPECT_EQ(s.chain[0].loopDirectIo, std::nullopt);
             EXPECT_EQ(s.chain[0].loopBackingFile, "");
         }},
        {"GarbageDiskAttributes",
         FakeSystem()
             .mount("8:0", "/", "ext4", "/dev/sda")
             .disk("8:0", kSataSda, "\x01\x02\x03", "banana")
             .file("sys/" + kSataSda + "/queue/scheduler", "none [mq-deadline\n")
             .mapper("254:0", "dm-0", "", "bogus", {}),
         "/",
         "ext4 on sda (SATA/SCSI)",
         FsFamily::Local,
         {"sda"},
         {K::Disk},
         [](const StorageStack& s) {
             EXPECT_EQ(s.chain[0].rotational, std::nullopt);
             EXPECT_EQ(s.chain[0].model, "");
             // The bracket in "none [mq-deadline" is never closed, so no scheduler counts as
             // active and none is guessed from the list.
             EXPECT_EQ(s.chain[0].scheduler, "");
         }},
        {"DevBlockLinkToNowhere",
         FakeSystem()
             .mount("8:1", "/", "ext4", "/dev/sda1")
             .link("sys/dev/block/8:1", "sys/devices/gone/sda1"),
         "/",
         "ext4 on /dev/sda1",
         FsFamily::Local,
         {},
         {},
         nullptr},
        {"DevBlockLinkOutOfTree",
         FakeSystem().mount("8:1", "/", "ext4", "/dev/sda1").link("sys/dev/block/8:1", ".."),
         "/",
         "ext4 on /dev/sda1",
         FsFamily::Local,
         {},
         {},
         nullptr},
        {"DevBlockLinkLoop",
         FakeSystem()
             .mount("8:1", "/", "ext4", "/dev/sda1")
             .link("sys/dev/block/8:1", "sys/dev/block/8:2")
             .link("sys/dev/block/8:2", "sys/dev/block/8:1"),
         "/",
         "ext4 on /dev/sda1",
         FsFamily::Local,
         {},
         {},
         nullptr},
        {"SlavesLoop",
         FakeSystem()
             .mount("254:0", "/", "ext4", "/dev/dm-0")
             .mapper("254:0", "dm-0", "a", "", {kVirtual + "dm-1"})
             .mapper("254:1", "dm-1", "b", "", {kVirtual + "dm-0"}),
         "/",
         "ext4 on dm-0 (device-mapper a) on dm-1 (device-mapper b)",
         FsFamily::Local,
         {"dm-0", "dm-1"},
         {K::DmOther, K::DmOther},
         nullptr},
        {"AbsurdDepth",
         deepMapperChain(40),
         "/",
         "",
         FsFamily::Local,
         {},
         {},
         [](const StorageStack& s) {
             // The exact limit is left open. More than 4 devices must be followed, so ordinary
             // stacks are not cut short, and fewer than 40 shows that the probe stops before the
             // bottom. That is also why this row has an empty line and turns the chain comparison
             // off.
             EXPECT_GT(s.chain.size(), 4u);
             EXPECT_LT(s.chain.size(), 40u);
             // rfind with position 0 tests for a prefix: it returns 0 when the text starts this
             // way and npos otherwise.
             EXPECT_EQ(describeStack(s).rfind(
                           "ext4 on dm-0 (device-mapper) on dm-1 (device-mapper) on", 0),
                       0u);
         },
         false},
    };
}

// Reduces the chain to plain strings so that one comparison covers order, length and content, and
// a failure prints both lists in readable form.
std::vector<std::string> namesOf(const std::vector<BlockDevice>& chain)
{
    std::vector<std::string> names;
    for (const BlockDevice& device : chain) names.push_back(device.name);
    return names;
}

std::vector<BlockKind> kindsOf(const std::vector<BlockDevice>& chain)
{
    std::vector<BlockKind> kinds;
    for (const BlockDevice& device : chain) kinds.push_back(device.kind);
    return kinds;
}

// Needs no members. Each row runs as its own test with its own scratch directory, so trees cannot
// mix.
class StorageStackTree : public ::testing::TestWithParam<StackCase> {};

TEST_P(StorageStackTree, Probe)
{
    const StackCase& row = GetParam();
    ScratchDir dir;
    ASSERT_TRUE(dir.made());
    row.system.writeTo(dir.path());

    // The second argument makes the probe read proc/ and sys/ below the scratch directory. The
    // first is passed as written in the row, without the scratch prefix, because it is matched
    // against the fake mount table.
    const StorageStack stack = probeStorageStack(row.directory, SystemRoot{dir.path()});
    EXPECT_EQ(stack.family, row.family);
    if (!row.line.empty()) {
        EXPECT_EQ(describeStack(stack), row.line);
    }
    if (row.checkChain) {
        EXPECT_EQ(namesOf(stack.chain), row.chain);
        EXPECT_EQ(kindsOf(stack.chain), row.kinds);
    }
    // Rows that pass nullptr have an empty std::function, and calling one would throw. An ASSERT
    // that fails inside the check returns from the lambda alone, which is enough here because
    // nothing follows.
    if (row.check) row.check(stack);
}

// Gives test names such as StorageStack/StorageStackTree.Probe/Nvme, so one row can be selected
// with a filter.
INSTANTIATE_TEST_SUITE_P(StorageStack, StorageStackTree, ::testing::ValuesIn(stackCases()),
                         [](const auto& info) { return info.param.name; });

// The directory's mount in the real mount table: the longest mount point above it.
std::optional<MountEntry> realMountOf(const std::string& path)
{
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    text << in.rdbuf();
    std::optional<MountEntry> found;
    for (const MountEntry& entry : parseMountInfo(text.str())) {
        const std::string& point = entry.mountPoint;
        // The slash appended to the mount point keeps /home/annex from counting as above
        // /home/ann, or the reverse. The root needs its own case because appending to it would
        // search for "//".
        const bool above = point == "/" || path == point || path.rfind(point + "/", 0) == 0;
        // Equal lengths let the later entry win: when two mounts share a mount point, the later
        // one in the table covers the earlier.
        if (above && (!found || point.size() >= found->mountPoint.size())) found = entry;
    }
    return found;
}

// Runs the probe on the real machine, where no fixed line can be expected, and compares it with
// stat(), the mount table and /sys. What it covers therefore depends on the file system that holds
// the scratch directory.
TEST(StorageStackSystem, AgreesWithStatAndTheMountTable)
{
    ScratchDir dir;
    ASSERT_TRUE(dir.made());
    char resolved[PATH_MAX];
    // The mount table holds real paths, so symbolic links in the scratch path have to be resolved
    // before it can be matched. The probe below gets the path unresolved and must reach the same
    // mount.
    ASSERT_NE(realpath(dir.path().c_str(), resolved), nullptr);
    struct stat status {};
    ASSERT_EQ(stat(resolved, &status), 0);
    const std::optional<MountEntry> mount = realMountOf(resolved);
    ASSERT_TRUE(mount);

    const StorageStack stack = probeStorageStack(dir.path());
    EXPECT_EQ(stack.mountPoint, mount->mountPoint);
    EXPECT_EQ(stack.fsType, mount->fsType);
    EXPECT_EQ(stack.mountSource, mount->source);
    EXPECT_EQ(stack.device, (DeviceNumber{major(status.st_dev), minor(status.st_dev)}));
    // Just the start of the line is predictable, namely the file system type; the rest depends on
    // the machine.
    EXPECT_EQ(describeStack(stack).rfind(stack.fsType, 0), 0u) << describeStack(stack);
    // An empty chain has no top device to compare. Btrfs reports an anonymous device number in
    // st_dev, which has no entry under /sys/dev/block, so the lookup below would fail for it.
    if (stack.chain.empty() || stack.family == FsFamily::Btrfs) return;
    // The top of the chain is the device the kernel numbers st_dev.
    const std::string link = "/sys/dev/block/" + std::to_string(major(status.st_dev)) + ":" +
                             std::to_string(minor(status.st_dev));
    std::error_code error;
    const fs::path device = fs::canonical(link, error);
    ASSERT_FALSE(error) << link;
    // The link resolves to the device's directory, whose last component is the kernel name: for
    // 8:1 that is usually .../sda/sda1, giving "sda1".
    EXPECT_EQ(stack.chain.front().name, device.filename().string());
    EXPECT_EQ(stack.chain.front().depth, 0u);
}

}  // namespace
}  // namespace velmora
