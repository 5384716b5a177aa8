// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/drive_link.h"

#include <cstdio>
#include <cstdlib>

#include "engine/platform/paths.h"
#include "engine/storage/storage_stack_sysfs.h"

namespace velmora {

namespace {

using stack::SysReader;

// A disk sits a dozen directories below /sys/devices at most.
constexpr int kMaxAncestors = 24;

// The number a sysfs attribute starts with, when it is above 0 and at most
// `most` (anything else is a broken tree, not a link).
std::optional<double> leadingNumber(const std::string& text, double most)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start || !(value > 0) || !(value <= most)) return std::nullopt;
    return value;
}

constexpr double kMostMbits = 1e6;          // USB speed, Mbit/s
constexpr double kMostVersion = 99;         // USB version
constexpr double kMostGbits = 1e3;          // SATA speed, Gbit/s
constexpr double kMostGigatransfers = 1e3;  // PCIe rate, GT/s
constexpr double kMostLanes = 64;

std::string numberText(double value, const char* format)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// USB: the device's negotiated speed in Mbit/s and the version it was made for.
std::optional<DriveLink> usbLink(const SysReader& reader, const std::string& diskDirectory)
{
    const std::string device = reader.ancestorWith(diskDirectory, "speed");
    if (device.empty()) return std::nullopt;
    const std::optional<double> mbits =
        leadingNumber(SysReader::readAttribute(device + "/speed"), kMostMbits);
    if (!mbits) return std::nullopt;
    DriveLink link;
    link.bus = LinkBus::Usb;
    link.rate =
        *mbits >= 1000 ? numberText(*mbits / 1000, "%g Gbit/s") : numberText(*mbits, "%g Mbit/s");
    // Bulk transfers at full and high speed carry at most 19 x 64 bytes per
    // millisecond and 13 x 512 bytes per 125 µs; SuperSpeed pays 8b/10b, later
    // generations 128b/132b.
    if (*mbits <= 1.5) {
        link.name = "USB 1.1";
        link.ceilingBytesPerSec = *mbits * 1e6 / 8;
    } else if (*mbits <= 12) {
        link.name = "USB 1.1";
        link.ceilingBytesPerSec = 19.0 * 64 * 1000;
    } else if (*mbits <= 480) {
        link.name = "USB 2.0";
        link.ceilingBytesPerSec = 13.0 * 512 * 8000;
    } else if (*mbits <= 5000) {
        link.name = "USB 3.2 Gen 1";
        link.ceilingBytesPerSec = *mbits * 1e6 * 0.8 / 8;
    } else {
        link.name = *mbits <= 10000   ? "USB 3.2 Gen 2"
                    : *mbits <= 20000 ? "USB 3.2 Gen 2x2"
                                      : "USB4";
        link.ceilingBytesPerSec = *mbits * 1e6 * 128 / 132 / 8;
    }
    // The version the device was built for ("3.20"), and the speed it brings.
    const std::optional<double> version =
        leadingNumber(SysReader::readAttribute(device + "/version"), kMostVersion);
    if (version) {
        const double best = *version >= 3 ? 5000 : *version >= 2 ? 480 : 12;
        if (best > *mbits) link.drivesBest = "USB " + numberText(*version, "%.1f");
    }
    return link;
}

// SATA: the port's link, /sys/class/ata_link/linkN for the ataN above the disk.
std::optional<DriveLink> sataLink(const SysReader& reader, const std::string& diskDirectory)
{
    std::string directory = diskDirectory;
    std::string port;
    for (int step = 0; step < kMaxAncestors && directory.size() > 1; ++step) {
        const std::string name = baseName(directory);
        if (name.size() > 3 && name.compare(0, 3, "ata") == 0 &&
            name.find_first_not_of("0123456789", 3) == std::string::npos) {
            port = name.substr(3);
            break;
        }
        directory = parentDirectory(directory);
    }
    if (port.empty()) return std::nullopt;
    const std::optional<double> gbits = leadingNumber(
        SysReader::readAttribute(reader.sysPath("class/ata_link/link" + port + "/sata_spd")),
        kMostGbits);
    if (!gbits) return std::nullopt;
    DriveLink link;
    link.bus = LinkBus::Sata;
    link.name = "SATA";
    link.rate = numberText(*gbits, "%.1f Gbit/s");
    link.ceilingBytesPerSec = *gbits * 1e9 * 0.8 / 8;  // 8b/10b
    return link;
}

// PCIe: one lane's payload at a transfer rate, after its line code; 0 for a
// rate no generation has.
double laneBytesPerSec(double gigatransfers)
{
    if (gigatransfers <= 5) return gigatransfers * 1e9 * 0.8 / 8;  // 8b/10b
    if (gigatransfers <= 32) return gigatransfers * 1e9 * 128 / 130 / 8;
    return gigatransfers * 1e9 * 242 / 256 / 8;  // FLIT mode
}

std::string generation(double gigatransfers)
{
    if (gigatransfers <= 2.5) return "1.0";
    if (gigatransfers <= 5) return "2.0";
    if (gigatransfers <= 8) return "3.0";
    if (gigatransfers <= 16) return "4.0";
    if (gigatransfers <= 32) return "5.0";
    return "6.0";
}

std::optional<DriveLink> pcieLink(const SysReader& reader, const std::string& diskDirectory)
{
    const std::string function = reader.ancestorWith(diskDirectory, "current_link_speed");
    if (function.empty()) return std::nullopt;
    const std::optional<double> speed =
        leadingNumber(SysReader::readAttribute(function + "/current_link_speed"),
                      kMostGigatransfers);
    const std::optional<double> width =
        leadingNumber(SysReader::readAttribute(function + "/current_link_width"), kMostLanes);
    if (!speed || !width) return std::nullopt;
    const int lanes = static_cast<int>(*width);
    if (lanes < 1) return std::nullopt;
    DriveLink link;
    link.bus = LinkBus::Pcie;
    link.name = "PCIe " + generation(*speed) + " x" + std::to_string(lanes);
    link.rate = numberText(*speed, "%.1f GT/s") + " x" + std::to_string(lanes);
    link.ceilingBytesPerSec = laneBytesPerSec(*speed) * lanes;
    const std::optional<double> maxSpeed =
        leadingNumber(SysReader::readAttribute(function + "/max_link_speed"), kMostGigatransfers);
    const std::optional<double> maxWidth =
        leadingNumber(SysReader::readAttribute(function + "/max_link_width"), kMostLanes);
    const bool slowerLanes = maxSpeed && *maxSpeed > *speed;
    const bool fewerLanes = maxWidth && static_cast<int>(*maxWidth) > lanes;
    if (slowerLanes && fewerLanes)
        link.drivesBest =
            generation(*maxSpeed) + " x" + std::to_string(static_cast<int>(*maxWidth));
    else if (slowerLanes) link.drivesBest = generation(*maxSpeed);
    else if (fewerLanes) link.drivesBest = "x" + std::to_string(static_cast<int>(*maxWidth));
    return link;
}

}  // namespace

std::optional<DriveLink> readDriveLink(const SysReader& reader, const std::string& diskDirectory,
                                       const std::string& transport)
{
    if (transport == "USB") return usbLink(reader, diskDirectory);
    if (transport == "SATA/SCSI") return sataLink(reader, diskDirectory);
    if (transport == "NVMe") return pcieLink(reader, diskDirectory);
    return std::nullopt;
}

std::string linkText(const DriveLink& link)
{
    if (link.bus == LinkBus::Sata) return link.name + " " + link.rate;
    return link.drivesBest.empty() ? link.name : link.name + " of " + link.drivesBest;
}

}  // namespace velmora
