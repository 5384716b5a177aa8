// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/drive_identity.h"

#include "engine/platform/sha256.h"
#include "engine/storage/storage_stack_sysfs.h"

namespace velmora {

namespace {

using stack::SysReader;

constexpr size_t kVpdMaxBytes = 4096;
constexpr uint64_t kSectorBytes = 512;  // the unit of a block device's size attribute

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Printable ASCII only: a serial from a VPD page is bytes the drive chose.
std::string printable(const std::string& text)
{
    std::string kept;
    for (const char c : text) {
        if (c >= 0x20 && c < 0x7f) kept += c;
    }
    return trimmed(kept);
}

// A VPD page as sysfs holds it: the page's code in byte 1, its length in
// bytes 2 and 3, the page after them. "" when it is missing or not that page.
std::string vpdPage(const std::string& path, unsigned char code)
{
    const std::optional<std::string> page = SysReader::readFile(path, kVpdMaxBytes);
    if (!page || page->size() < 4 || static_cast<unsigned char>((*page)[1]) != code) return {};
    const size_t length =
        static_cast<unsigned char>((*page)[2]) << 8 | static_cast<unsigned char>((*page)[3]);
    return page->substr(4, length);
}

// Block Device Characteristics (page B1h): the medium's rotation rate and
// the nominal form factor.
void readCharacteristics(const std::string& deviceDirectory, DriveIdentity& identity)
{
    const std::string page = vpdPage(deviceDirectory + "/vpd_pgb1", 0xb1);
    if (page.size() < 4) return;
    const unsigned rate =
        static_cast<unsigned char>(page[0]) << 8 | static_cast<unsigned char>(page[1]);
    if (rate == 1) identity.rotationRpm = 0;
    else if (rate >= 0x401 && rate < 0xffff) identity.rotationRpm = rate;
    static const char* const kForms[] = {"",         "5.25 inch", "3.5 inch",
                                         "2.5 inch", "1.8 inch",  "less than 1.8 inch"};
    const unsigned form = static_cast<unsigned char>(page[3]) & 0x0f;
    if (form < std::size(kForms)) identity.form = kForms[form];
}

std::string interfaceOf(const BlockDevice& disk)
{
    if (!disk.link) return disk.transport;
    if (disk.link->bus == LinkBus::Sata) return linkText(*disk.link);
    if (disk.link->bus == LinkBus::Usb) return disk.link->name;
    return disk.transport + ", " + disk.link->name;
}

// The serial where this kind of device keeps it.
std::string serialOf(const SysReader& reader, const std::string& disk, const std::string& transport)
{
    const std::string device = disk + "/device";
    if (transport == "NVMe" || transport == "MMC/SD")
        return SysReader::readAttribute(device + "/serial");
    if (transport == "virtio") return SysReader::readAttribute(disk + "/serial");
    std::string serial = printable(vpdPage(device + "/vpd_pg80", 0x80));
    if (serial.empty() && transport == "USB") {
        const std::string resolved = reader.resolveInSys(device);
        const std::string usb = resolved.empty() ? "" : reader.ancestorWith(resolved, "idVendor");
        if (!usb.empty()) serial = SysReader::readAttribute(usb + "/serial");
    }
    return serial;
}

}  // namespace

std::string serialHashOf(const std::string& model, const std::string& serial)
{
    if (serial.empty()) return {};
    return sha256Hex("VELMORA drive serial\n" + model + '\n' + serial).substr(0, 16);
}

void setSerial(DriveIdentity& identity, const std::string& serial)
{
    identity.serial = serial;
    identity.serialHash = serialHashOf(identity.model, serial);
}

DriveIdentity readDriveIdentity(const BlockDevice& disk, const SystemRoot& root)
{
    const SysReader reader(root);
    DriveIdentity identity;
    identity.device = disk.name;
    identity.transport = disk.transport;
    identity.interfaceName = interfaceOf(disk);
    const std::string directory = reader.sysPath("class/block/" + disk.name);
    const std::string device = directory + "/device";
    identity.model = disk.model;
    if (identity.model.empty()) identity.model = SysReader::readAttribute(device + "/name");  // MMC
    identity.firmware = disk.firmware;
    if (identity.firmware.empty()) identity.firmware = SysReader::readAttribute(device + "/fwrev");
    const std::string vendor = SysReader::readAttribute(device + "/vendor");
    // SATA disks behind libata all say "ATA"; virtio's is a PCI number.
    if (vendor != "ATA" && !vendor.starts_with("0x")) identity.vendor = vendor;
    if (const std::optional<uint64_t> sectors = SysReader::readNumber(directory + "/size");
        sectors && *sectors)
        identity.capacityBytes = *sectors * kSectorBytes;
    setSerial(identity, serialOf(reader, directory, disk.transport));
    readCharacteristics(device, identity);
    if (identity.form.empty() && SysReader::readFlag(directory + "/removable").value_or(false))
        identity.form = "removable";
    if (disk.rotational == false && !identity.rotationRpm && disk.transport == "NVMe")
        identity.rotationRpm = 0;
    if (!identity.model.empty() || identity.capacityBytes) identity.sources.push_back("sysfs");
    return identity;
}

}  // namespace velmora
