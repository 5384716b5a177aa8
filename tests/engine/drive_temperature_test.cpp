// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A drive's temperature sensors from a /sys tree of the test's own: an NVMe
// controller's hwmon beside its attributes, a SATA disk's (drivetemp) under
// hwmon/, a device without one.

#include "engine/storage/drive_temperature.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

void write(const std::filesystem::path& path, const char* text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(DriveTemperature, SensorsWithTheirThresholdsAndReadings)
{
    test::ScratchDir root;
    ASSERT_TRUE(root.made());
    const std::filesystem::path block = std::filesystem::path(root.path()) / "sys/class/block";
    const std::filesystem::path nvme = block / "nvme0n1/device/hwmon2";
    write(nvme / "temp1_input", "45850\n");
    write(nvme / "temp1_label", "Composite\n");
    write(nvme / "temp1_max", "80850\n");
    write(nvme / "temp1_crit", "84850\n");
    write(nvme / "temp2_input", "51850\n");
    write(nvme / "temp2_label", "Sensor 1\n");
    write(nvme / "temp10_input", "40000\n");  // after temp2, not between temp1 and temp2
    write(nvme / "name", "nvme\n");
    const std::filesystem::path sata = block / "sda/device/hwmon/hwmon4";
    write(sata / "temp1_input", "33000\n");
    write(sata / "temp1_max", "not a number\n");
    std::filesystem::create_directories(block / "vda/device");

    const std::vector<DriveSensor> sensors =
        driveSensors({"nvme0n1", "sda", "vda", "gone"}, SystemRoot{root.path()});
    ASSERT_EQ(sensors.size(), 4u);
    EXPECT_EQ(sensors[0].label, "nvme0n1 Composite");
    EXPECT_DOUBLE_EQ(sensors[0].warningCelsius, 80.85);
    EXPECT_DOUBLE_EQ(sensors[0].criticalCelsius, 84.85);
    EXPECT_DOUBLE_EQ(readCelsius(sensors[0]), 45.85);
    EXPECT_EQ(sensors[1].label, "nvme0n1 Sensor 1");
    EXPECT_TRUE(std::isnan(sensors[1].warningCelsius));
    EXPECT_EQ(sensors[2].label, "nvme0n1 temp10");
    EXPECT_EQ(sensors[3].label, "sda temp1");
    EXPECT_TRUE(std::isnan(sensors[3].warningCelsius));
    EXPECT_DOUBLE_EQ(readCelsius(sensors[3]), 33.0);

    // The drive heats; a sensor that stops answering reads NaN.
    write(nvme / "temp1_input", "82000\n");
    EXPECT_DOUBLE_EQ(readCelsius(sensors[0]), 82.0);
    std::filesystem::remove(sata / "temp1_input");
    EXPECT_TRUE(std::isnan(readCelsius(sensors[3])));
}

}  // namespace
}  // namespace velmora
