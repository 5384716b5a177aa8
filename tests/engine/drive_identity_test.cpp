// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A drive's identity from /sys trees of the test's own, one per kind of
// disk: an NVMe namespace and its controller, a SATA disk with its VPD
// pages, a USB disk whose bridge gives no serial page, a virtio disk, an SD
// card; and a serial's hash.

#include "engine/storage/drive_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A tree of files and links; a link's target is given from the tree's root.
struct Tree {
    // Each pair is a path from the root and the file's exact content. The content is written in
    // binary and by length, so the zero bytes of a VPD page survive.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::pair<std::string, std::string>> links;

    void writeTo(const fs::path& root) const
    {
        for (const auto& [path, text] : files) {
            fs::create_directories((root / path).parent_path());
            std::ofstream(root / path, std::ios::binary) << text;
        }
        for (const auto& [path, target] : links) {
            fs::create_directories((root / path).parent_path());
            // The target directory is made even if no file lies in it, so the link never dangles.
            fs::create_directories(root / target);
            // The link is relative to its own directory: from sys/class/block a target in
            // sys/devices starts with ../../devices. It therefore stays inside the scratch tree.
            fs::create_symlink((root / target).lexically_relative((root / path).parent_path()),
                               root / path);
        }
    }
};

// A VPD page as the kernel gives it: the header, then the page.
std::string vpd(unsigned char code, const std::string& page)
{
    // The header is four bytes: zero, the page code, zero, the length. The braces build the string
    // from single characters, which keeps the zeros. The length has one byte here, so a page may
    // hold at most 255; the 21 characters of the padded SATA serial give 0x15.
    return std::string{'\0', static_cast<char>(code), '\0', static_cast<char>(page.size())} + page;
}

// One row of the table: the tree to write, the disk as the caller already knows it, and what must
// come out.
struct IdentityCase {
    const char* name;
    Tree tree;
    BlockDevice disk;
    // A function instead of an expected record, so a row checks just the fields its kind of disk
    // is about.
    std::function<void(const DriveIdentity&)> check;
};

// GoogleTest finds this by its name and argument type and prints the row's name in messages, not
// the bytes of the struct.
void PrintTo(const IdentityCase& row, std::ostream* out)
{
    *out << row.name;
}

// The model and firmware given here reach the identity from the BlockDevice, not from the tree;
// the SATA rows, for one, have no model file.
BlockDevice disk(const char* name, const char* transport, const char* model = "",
                 const char* firmware = "")
{
    BlockDevice device;
    device.kind = BlockKind::Disk;
    device.name = name;
    device.transport = transport;
    device.model = model;
    device.firmware = firmware;
    return device;
}

// These paths have no leading slash on purpose: root / path with an absolute path would drop the
// root and write to the machine's real /sys.
const std::string kNvme = "sys/devices/pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0";
const std::string kSata = "sys/devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0";
const std::string kUsb = "sys/devices/pci0000:00/0000:00:14.0/usb2/2-1";
const std::string kUsbDisk = kUsb + "/2-1:1.0/host6/target6:0:0/6:0:0:0";

// The rows are built from the path strings above when the program starts. Objects in one source
// file are initialised in order, so those strings must stay above this table.
const IdentityCase kCases[] = {
    {"Nvme",
     {{{kNvme + "/nvme0n1/size", "1953525168\n"},
       {kNvme + "/serial", "S5GXNF0R123456Z     \n"},
       {kNvme + "/model", "Samsung SSD 980 1TB\n"}},
      {{"sys/class/block/nvme0n1", kNvme + "/nvme0n1"}, {kNvme + "/nvme0n1/device", kNvme}}},
     disk("nvme0n1", "NVMe", "Samsung SSD 980 1TB", "1B4QFXO7"),
     [](const DriveIdentity& id) {
         EXPECT_EQ(id.model, "Samsung SSD 980 1TB");
         // The file pads the serial with spaces and ends it with a newline; both are cut off.
         EXPECT_EQ(id.serial, "S5GXNF0R123456Z");
         EXPECT_EQ(id.serialHash, serialHashOf("Samsung SSD 980 1TB", "S5GXNF0R123456Z"));
         EXPECT_EQ(id.firmware, "1B4QFXO7");
         // The size file counts units of 512 bytes, so this disk holds 1000204886016 bytes.
         EXPECT_EQ(id.capacityBytes, uint64_t{1953525168} * 512);
         EXPECT_EQ(id.interfaceName, "NVMe");
         EXPECT_EQ(id.sources, std::vector<std::string>{"sysfs"});
     }},
    {"SataWithVpdPages",
     {{{kSata + "/block/sda/size", "1953525168\n"},
       {kSata + "/vendor", "ATA     \n"},
       {kSata + "/vpd_pg80", vpd(0x80, "      S3Z9NB0K123456A")},
       // Non-rotating medium, nominal form factor 2.5 inch.
       {kSata + "/vpd_pgb1",
        vpd(0xb1, std::string("\x00\x01\x00\x03", 4) + std::string(56, '\0'))}},
      {{"sys/class/block/sda", kSata + "/block/sda"}, {kSata + "/block/sda/device", kSata}}},
     disk("sda", "SATA/SCSI", "Samsung SSD 860", "RVT04B6Q"),
     [](const DriveIdentity& id) {
         // Here the padding stands in front of the serial, after the page's four header bytes.
         EXPECT_EQ(id.serial, "S3Z9NB0K123456A");
         EXPECT_EQ(id.vendor, "") << "libata's \"ATA\" is no maker";
         EXPECT_EQ(id.form, "2.5 inch");
         // The page's first two bytes are 0x0001, which means a medium that does not rotate. It
         // becomes 0, not a speed of 1.
         EXPECT_EQ(id.rotationRpm, 0u);
         EXPECT_EQ(id.firmware, "RVT04B6Q");
     }},
    {"SataSpinningAt7200",
     {{{kSata + "/block/sda/size", "100\n"},
       {kSata + "/vpd_pgb1", vpd(0xb1, std::string("\x1c\x20\x00\x02", 4))}},
      {{"sys/class/block/sda", kSata + "/block/sda"}, {kSata + "/block/sda/device", kSata}}},
     disk("sda", "SATA/SCSI", "ST2000DM008"),
     [](const DriveIdentity& id) {
         // The first two bytes are 0x1c and 0x20, high byte first: 28 * 256 + 32 = 7200. The
         // fourth byte, 2, gives the 3.5 inch form. Four bytes of page are enough for both.
         EXPECT_EQ(id.rotationRpm, 7200u);
         EXPECT_EQ(id.form, "3.5 inch");
         EXPECT_EQ(id.serial, "");
         EXPECT_EQ(id.serialHash, "") << "no serial, no hash";
     }},
    {"UsbBridgeWithoutSerialPage",
     {{{kUsbDisk + "/block/sdc/size", "61341696\n"},
       {kUsbDisk + "/block/sdc/removable", "1\n"},
       {kUsbDisk + "/vendor", "SanDisk \n"},
       {kUsb + "/idVendor", "0781\n"},
       {kUsb + "/serial", "4C530001230519118395\n"}},
      {{"sys/class/block/sdc", kUsbDisk + "/block/sdc"},
       {kUsbDisk + "/block/sdc/device", kUsbDisk}}},
     disk("sdc", "USB", "Ultra"),
     [](const DriveIdentity& id) {
         // The SCSI directory has no vpd_pg80, so the serial is taken from the USB device several
         // directories further up.
         EXPECT_EQ(id.serial, "4C530001230519118395");
         EXPECT_EQ(id.vendor, "SanDisk");
         EXPECT_EQ(id.form, "removable");
         EXPECT_EQ(id.capacityBytes, uint64_t{61341696} * 512);
     }},
    {"Virtio",
     {{{"sys/devices/pci0000:00/0000:00:04.0/virtio1/block/vda/size", "536870912\n"},
       {"sys/devices/pci0000:00/0000:00:04.0/virtio1/block/vda/serial", "overlayblk\n"},
       {"sys/devices/pci0000:00/0000:00:04.0/virtio1/vendor", "0x1af4\n"}},
      {{"sys/class/block/vda", "sys/devices/pci0000:00/0000:00:04.0/virtio1/block/vda"},
       {"sys/devices/pci0000:00/0000:00:04.0/virtio1/block/vda/device",
        "sys/devices/pci0000:00/0000:00:04.0/virtio1"}}},
     disk("vda", "virtio"),
     [](const DriveIdentity& id) {
         // This serial file lies in the disk's own directory, while the NVMe and SD rows keep
         // theirs in the directory the device link leads to.
         EXPECT_EQ(id.serial, "overlayblk");
         EXPECT_EQ(id.vendor, "") << "a PCI vendor number is no maker";
         EXPECT_EQ(id.model, "");
         EXPECT_EQ(id.interfaceName, "virtio");
     }},
    {"SdCard",
     {{{"sys/devices/platform/mmc0/mmc0:aaaa/block/mmcblk0/size", "62333952\n"},
       {"sys/devices/platform/mmc0/mmc0:aaaa/name", "SC32G\n"},
       {"sys/devices/platform/mmc0/mmc0:aaaa/serial", "0x1f2e3d4c\n"},
       {"sys/devices/platform/mmc0/mmc0:aaaa/fwrev", "0x0\n"}},
      {{"sys/class/block/mmcblk0", "sys/devices/platform/mmc0/mmc0:aaaa/block/mmcblk0"},
       {"sys/devices/platform/mmc0/mmc0:aaaa/block/mmcblk0/device",
        "sys/devices/platform/mmc0/mmc0:aaaa"}}},
     disk("mmcblk0", "MMC/SD"),
     [](const DriveIdentity& id) {
         // The row's BlockDevice has no model, so the card's name file supplies it.
         EXPECT_EQ(id.model, "SC32G");
         // The number stays as the text the file holds; it is not converted from hexadecimal.
         EXPECT_EQ(id.serial, "0x1f2e3d4c");
         EXPECT_EQ(id.firmware, "0x0");
     }},
    {"NothingToldIsNothingGuessed",
     {},
     disk("sdz", "SATA/SCSI"),
     [](const DriveIdentity& id) {
         // The tree is empty, so even the link in sys/class/block is absent. The reader must
         // return empty fields and name no source.
         EXPECT_EQ(id.model, "");
         EXPECT_FALSE(id.capacityBytes);
         EXPECT_EQ(id.form, "");
         EXPECT_TRUE(id.sources.empty());
     }},
};

class DriveIdentityFromSysfs : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(DriveIdentityFromSysfs, ReadsWhatTheSystemSays)
{
    // Each row gets a directory of its own. The two SATA rows use the same paths, and the serial
    // page of one would otherwise show up in the other.
    test::ScratchDir root;
    ASSERT_TRUE(root.made());
    GetParam().tree.writeTo(root.path());
    const DriveIdentity identity = readDriveIdentity(GetParam().disk, SystemRoot{root.path()});
    // The name and transport are passed through from the BlockDevice, even when the tree holds
    // nothing.
    EXPECT_EQ(identity.device, GetParam().disk.name);
    EXPECT_EQ(identity.transport, GetParam().disk.transport);
    GetParam().check(identity);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Disks, DriveIdentityFromSysfs, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DriveIdentity, SerialHashTellsDrivesApartAndGivesNoSerialAway)
{
    const std::string hash = serialHashOf("Samsung SSD 980 1TB", "S5GXNF0R123456Z");
    // The length is fixed at 16 characters, and the next check makes sure the start of the serial
    // cannot be read in them.
    EXPECT_EQ(hash.size(), 16u);
    EXPECT_EQ(hash.find("S5GX"), std::string::npos);
    EXPECT_EQ(hash, serialHashOf("Samsung SSD 980 1TB", "S5GXNF0R123456Z"));
    // One digit differs, 6 against 7 near the end, and the hash must differ too.
    EXPECT_NE(hash, serialHashOf("Samsung SSD 980 1TB", "S5GXNF0R123457Z"));
    EXPECT_NE(hash, serialHashOf("WD Blue SN570", "S5GXNF0R123456Z")) << "the model is in it";
}

}  // namespace
}  // namespace velmora
