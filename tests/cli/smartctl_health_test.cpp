// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A drive's health from smartctl's JSON: an NVMe health log, an ATA
// attribute table, a device this user may not open; and smartctl as a
// program that is missing, answers, or hangs.

#include "cli/health/smartctl_health.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

// The spare of 5 lies under its threshold of 10, and critical_warning 1 is the NVMe bit for just
// that. Data units are thousands of 512-byte blocks, so one unit is 512,000 bytes.
const char kNvme[] = R"({"smartctl": {"exit_status": 0}, "device": {"protocol": "NVMe"},
  "smart_status": {"passed": false},
  "nvme_smart_health_information_log": {"critical_warning": 1, "temperature": 41,
    "available_spare": 5, "available_spare_threshold": 10, "percentage_used": 3,
    "data_units_read": 8700, "data_units_written": 21000, "power_cycles": 1403,
    "power_on_hours": 9876, "unsafe_shutdowns": 61, "media_errors": 12,
    "num_err_log_entries": 220}})";

// No device protocol is given here, so "ATA" has to follow from the attribute table. Each
// attribute has a normalised value and a raw one, and the counts are in the raw one.
const char kAta[] = R"({"smartctl": {"exit_status": 0}, "smart_status": {"passed": true},
  "logical_block_size": 512, "power_on_time": {"hours": 4321}, "temperature": {"current": 33},
  "ata_smart_attributes": {"table": [
    {"id": 5, "name": "Reallocated_Sector_Ct", "value": 100, "thresh": 10, "raw": {"value": 0}},
    {"id": 241, "name": "Total_LBAs_Written", "value": 99, "thresh": 0, "raw": {"value": 9000}},
    {"id": 199, "name": "UDMA_CRC_Error_Count", "value": 100, "thresh": 0, "raw": {"value": 3}}]}})";

// Well-formed JSON with no health in it: only smartctl's own message tells why.
const char kNotOpened[] = R"({"smartctl": {"exit_status": 2, "messages": [
  {"string": "Smartctl open device: /dev/sda failed: Permission denied", "severity": "error"}]}})";

TEST(SmartctlHealth, ReadsTheNvmeLogAndTheAtaTable)
{
    std::string why;
    const std::optional<DriveHealth> nvme = healthFromSmartctl(kNvme, &why);
    ASSERT_TRUE(nvme) << why;
    EXPECT_EQ(nvme->source, "smartctl");
    EXPECT_EQ(nvme->protocol, "NVMe");
    EXPECT_EQ(nvme->assessment, HealthAssessment::Failing);
    EXPECT_EQ(nvme->criticalWarnings, std::vector<std::string>{"Spare below threshold"});
    // 21,000 units of 512,000 bytes are 10,752,000,000 bytes.
    EXPECT_EQ(nvme->dataWrittenBytes, uint64_t{21000} * 512000);
    EXPECT_EQ(nvme->dataReadBytes, uint64_t{8700} * 512000);
    EXPECT_EQ(nvme->mediaErrors, 12u);
    EXPECT_EQ(nvme->availableSparePercent, 5u);
    EXPECT_EQ(nvme->powerOnHours, 9876u);
    EXPECT_EQ(nvme->temperatureCelsius, 41);

    const std::optional<DriveHealth> ata = healthFromSmartctl(kAta, &why);
    ASSERT_TRUE(ata) << why;
    EXPECT_EQ(ata->protocol, "ATA");
    EXPECT_EQ(ata->assessment, HealthAssessment::Passed);
    // Attribute 241 counts logical blocks: 9,000 of 512 bytes are 4,608,000 bytes.
    EXPECT_EQ(ata->dataWrittenBytes, uint64_t{9000} * 512);
    // The raw 3 of attribute 199, not its normalised value of 100.
    EXPECT_EQ(ata->crcErrors, 3u);
    EXPECT_EQ(ata->powerOnHours, 4321u);
    EXPECT_EQ(ata->temperatureCelsius, 33);
}

TEST(SmartctlHealth, ADeviceItCannotOpenGivesSmartctlsReason)
{
    std::string why;
    // The two failures stay apart: an answer without health passes on smartctl's message behind a
    // "smartctl: " prefix, while text that does not parse gets a fixed reason.
    EXPECT_FALSE(healthFromSmartctl(kNotOpened, &why));
    EXPECT_EQ(why, "smartctl: Smartctl open device: /dev/sda failed: Permission denied");
    EXPECT_FALSE(healthFromSmartctl("not json", &why));
    EXPECT_EQ(why, "smartctl gave no JSON");
}

TEST(SmartctlHealth, TheProgramMissingAnsweringOrHanging)
{
    test::ScratchDir dir;
    ASSERT_TRUE(dir.made());
    // Writes an executable shell script to stand for smartctl. The stream must be closed before
    // the script is run, since Linux refuses to execute a file that is still open for writing.
    auto script = [&](const std::string& name, const std::string& body) {
        const std::string path = dir.path() + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), 0700);
        return path;
    };
    std::string why;
    EXPECT_FALSE(readSmartctlHealth(dir.path() + "/none", "sda", &why));
    EXPECT_EQ(why, "smartctl is not installed");

    // The script answers only if its arguments are exactly "--json=c -a /dev/nvme0n1", so the bare
    // name nvme0n1 must have gained its /dev/ prefix. Otherwise it prints nothing and fails. The
    // quoted 'EOF' keeps the shell from expanding anything in the JSON.
    const std::string answers = script("answers",
                                       "[ \"$1 $2 $3\" = \"--json=c -a /dev/nvme0n1\" ] && "
                                       "cat <<'EOF'\n" +
                                           std::string(kNvme) + "\nEOF");
    const std::optional<DriveHealth> health = readSmartctlHealth(answers, "nvme0n1", &why);
    ASSERT_TRUE(health) << why;
    EXPECT_EQ(health->mediaErrors, 12u);

    // exec puts sleep in the shell's place, so ending the started process ends the sleep too and
    // leaves no child behind.
    const std::string hangs = script("hangs", "exec sleep 30");
    // The limit is 300 ms, far below the 30 s of sleep. The message gives it in whole seconds,
    // which is why it reads 0 s.
    EXPECT_FALSE(readSmartctlHealth(hangs, "sda", &why, 300));
    EXPECT_EQ(why, "smartctl did not answer within 0 s");
}

}  // namespace
}  // namespace velmora
