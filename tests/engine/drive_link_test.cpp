// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The link between host and disk, from /sys trees as machines show them.

#include "engine/storage/drive_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/storage/storage_stack_sysfs.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Writes a small /sys tree for each row of a table, asks readDriveLink for the link of the disk in
// it, and compares the link's text, rate and payload ceiling. The helpers usb, sata and pcie
// supply the attribute files; the row adds the disk's path and its transport, which is handed to
// readDriveLink with the resolved path. The paths are nested as in sysfs, so a USB or PCI link is
// described in a directory above the disk. A row whose text is empty expects no link at all.
const std::string kUsbDevice = "devices/pci0000:00/0000:00:14.0/usb2/2-1";
const std::string kUsbDisk = kUsbDevice + "/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdc";
// The 3 in ata3 must match the link3 that the sata helper writes, as that number is what ties the
// disk to its link.
const std::string kAtaPort = "devices/pci0000:00/0000:00:17.0/ata3";
const std::string kSataDisk = kAtaPort + "/host2/target2:0:0/2:0:0:0/block/sda";
const std::string kNvmeFunction = "devices/pci0000:00/0000:00:1d.0/0000:3d:00.0";
const std::string kNvmeDisk = kNvmeFunction + "/nvme/nvme0/nvme0n1";
// A virtio disk also sits below a PCI function, and one row gives that function link attributes to
// show that they are not used.
const std::string kVirtioFunction = "devices/pci0000:00/0000:00:04.0";
const std::string kVirtioDisk = kVirtioFunction + "/virtio1/block/vda";

struct LinkCase {
    const char* name;
    std::map<std::string, std::string> files;  // under sys/
    std::string disk;
    const char* transport;
    const char* text;  // linkText; "" for no link
    const char* rate;
    // In payload bytes per second, after line coding; 0 in the rows without a link, where it is
    // not compared.
    double ceilingBytesPerSec;
};

// The speed is what the link runs at, in Mbit/s; the version is what the device says of itself.
// 480 with version 3.20 gives "USB 2.0 of USB 3.2", a drive held back by its port.
std::map<std::string, std::string> usb(const char* speed, const char* version)
{
    return {{kUsbDevice + "/speed", speed}, {kUsbDevice + "/version", version}};
}

// The speed is not in a directory above the disk but under class/ata_link, so the reader has to go
// from the port's number to the link's.
std::map<std::string, std::string> sata(const char* speed)
{
    return {{"class/ata_link/link3/sata_spd", speed}};
}

// Current values say what the link runs at, maximum values what the drive could do. When they
// differ, the text names both: 8.0 GT/s on 1 lane, with 16.0 GT/s and 4 lanes possible, reads
// "PCIe 3.0 x1 of 4.0 x4".
std::map<std::string, std::string> pcie(const std::string& function, const char* speed,
                                        const char* width, const char* maxSpeed,
                                        const char* maxWidth)
{
    return {{function + "/current_link_speed", speed},
            {function + "/current_link_width", width},
            {function + "/max_link_speed", maxSpeed},
            {function + "/max_link_width", maxWidth},
            // The bridge above has a link of its own, which is not the drive's.
            {"devices/pci0000:00/0000:00:1d.0/current_link_speed", "16.0 GT/s PCIe"},
            {"devices/pci0000:00/0000:00:1d.0/current_link_width", "16"}};
}

// Each row a link a user meets, with its name and its payload ceiling: the
// signalling rate after the line code (8b/10b up to PCIe 2.0, SATA and USB
// 3.2 Gen 1; 128b/130b and 128b/132b after), USB 2.0 by its bulk transfers.
TEST(DriveLink, FromTheDisksAncestorsInSys)
{
    // The ceilings can be worked out by hand. SATA at 6 Gbit/s sends 10 bits for each byte, so
    // 600e6. PCIe 3.0 x4 is 4 * 8e9 * 128 / 130 / 8, about 3.94e9. USB 2.0 fits 13 bulk packets of
    // 512 bytes in each of 8000 microframes a second: 53248000. USB 1.1 fits 19 packets of 64
    // bytes in each of 1000 frames: 1216000. The last rows hold numbers that parse but make no
    // sense, such as 1e300 lanes or half a lane, and must give no link.
    const LinkCase cases[] = {
        {"USB 2.0", usb("480\n", " 2.00\n"), kUsbDisk, "USB", "USB 2.0", "480 Mbit/s", 53'248'000},
        {"a USB 3 drive on a USB 2.0 port", usb("480\n", " 3.20\n"), kUsbDisk, "USB",
         "USB 2.0 of USB 3.2", "480 Mbit/s", 53'248'000},
        {"USB 3.2 Gen 1", usb("5000\n", " 3.10\n"), kUsbDisk, "USB", "USB 3.2 Gen 1", "5 Gbit/s",
         500e6},
        {"USB 3.2 Gen 2", usb("10000\n", " 3.20\n"), kUsbDisk, "USB", "USB 3.2 Gen 2", "10 Gbit/s",
         10e9 * 128 / 132 / 8},
        {"USB 1.1", usb("12\n", " 2.00\n"), kUsbDisk, "USB", "USB 1.1 of USB 2.0", "12 Mbit/s",
         1'216'000},
        {"SATA 1.5 Gbit/s", sata("1.5 Gbps\n"), kSataDisk, "SATA/SCSI", "SATA 1.5 Gbit/s",
         "1.5 Gbit/s", 150e6},
        {"SATA 3 Gbit/s", sata("3.0 Gbps\n"), kSataDisk, "SATA/SCSI", "SATA 3.0 Gbit/s",
         "3.0 Gbit/s", 300e6},
        {"SATA 6 Gbit/s", sata("6.0 Gbps\n"), kSataDisk, "SATA/SCSI", "SATA 6.0 Gbit/s",
         "6.0 Gbit/s", 600e6},
        {"a SATA link down", sata("<unknown>\n"), kSataDisk, "SATA/SCSI", "", "", 0},
        {"PCIe 3.0 x4", pcie(kNvmeFunction, "8.0 GT/s PCIe\n", "4\n", "8.0 GT/s PCIe\n", "4\n"),
         kNvmeDisk, "NVMe", "PCIe 3.0 x4", "8.0 GT/s x4", 4 * 8e9 * 128 / 130 / 8},
        {"PCIe 3.0 x2 in an x4 drive's slot",
         pcie(kNvmeFunction, "8.0 GT/s PCIe\n", "2\n", "8.0 GT/s PCIe\n", "4\n"), kNvmeDisk, "NVMe",
         "PCIe 3.0 x2 of x4", "8.0 GT/s x2", 2 * 8e9 * 128 / 130 / 8},
        {"PCIe 3.0 x1, an older kernel's words",
         pcie(kNvmeFunction, "8 GT/s\n", "1\n", "8 GT/s\n", "1\n"), kNvmeDisk, "NVMe",
         "PCIe 3.0 x1", "8.0 GT/s x1", 8e9 * 128 / 130 / 8},
        {"PCIe 4.0 x4", pcie(kNvmeFunction, "16.0 GT/s PCIe\n", "4\n", "16.0 GT/s PCIe\n", "4\n"),
         kNvmeDisk, "NVMe", "PCIe 4.0 x4", "16.0 GT/s x4", 4 * 16e9 * 128 / 130 / 8},
        {"a PCIe 4.0 drive in a 3.0 slot",
         pcie(kNvmeFunction, "8.0 GT/s PCIe\n", "4\n", "16.0 GT/s PCIe\n", "4\n"), kNvmeDisk,
         "NVMe", "PCIe 3.0 x4 of 4.0", "8.0 GT/s x4", 4 * 8e9 * 128 / 130 / 8},
        {"PCIe 4.0 x4 drive on one 3.0 lane",
         pcie(kNvmeFunction, "8.0 GT/s PCIe\n", "1\n", "16.0 GT/s PCIe\n", "4\n"), kNvmeDisk,
         "NVMe", "PCIe 3.0 x1 of 4.0 x4", "8.0 GT/s x1", 8e9 * 128 / 130 / 8},
        {"PCIe 2.0 x2", pcie(kNvmeFunction, "5.0 GT/s PCIe\n", "2\n", "5.0 GT/s PCIe\n", "2\n"),
         kNvmeDisk, "NVMe", "PCIe 2.0 x2", "5.0 GT/s x2", 1e9},
        {"virtio has none, whatever its PCI function says",
         pcie(kVirtioFunction, "8.0 GT/s PCIe\n", "1\n", "8.0 GT/s PCIe\n", "1\n"), kVirtioDisk,
         "virtio", "", "", 0},
        {"no attributes", {}, kNvmeDisk, "NVMe", "", "", 0},
        {"a broken tree's numbers",
         pcie(kNvmeFunction, "8.0 GT/s PCIe\n", "1e300\n", "nan\n", "0.5\n"), kNvmeDisk, "NVMe", "",
         "", 0},
        {"a USB speed out of all range", usb("1e300\n", "inf\n"), kUsbDisk, "USB", "", "", 0},
    };
    for (const LinkCase& c : cases) {
        // Adds the row's name to a failure message, since all rows run inside one test.
        SCOPED_TRACE(c.name);
        test::ScratchDir root;
        ASSERT_TRUE(root.made());
        // The disk's directory is made first and for every row; the row without attributes has
        // nothing else to create it.
        fs::create_directories(fs::path(root.path()) / "sys" / c.disk);
        for (const auto& [path, text] : c.files) {
            const fs::path at = fs::path(root.path()) / "sys" / path;
            fs::create_directories(at.parent_path());
            std::ofstream(at) << text;
        }
        const stack::SysReader reader(SystemRoot{root.path()});
        const std::string disk = reader.resolveInSys(reader.sysPath(c.disk));
        // A path that did not resolve is a fault of the tree. Without this check it could pass for
        // "no link" in the rows that expect none.
        ASSERT_FALSE(disk.empty());

        const std::optional<DriveLink> link = readDriveLink(reader, disk, c.transport);
        // This has to be an ASSERT, because the link is dereferenced below. It leaves the whole
        // test, so the rows after a mismatch do not run.
        ASSERT_EQ(link.has_value(), std::string(c.text) != "");
        if (!link) continue;
        EXPECT_EQ(linkText(*link), c.text);
        EXPECT_EQ(link->rate, c.rate);
        // 128 / 130 and 128 / 132 have no exact binary value, so a difference of up to one byte
        // per second is allowed.
        EXPECT_NEAR(link->ceilingBytesPerSec, c.ceilingBytesPerSec, 1.0);
    }
}

}  // namespace
}  // namespace velmora
