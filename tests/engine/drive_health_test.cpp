// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// What a drive's health figures say: ATA attributes become the figures
// (raw counts with their stray high bytes, units given by the reader), the
// warnings in words, and the drive's own count of the run's writes.

#include "engine/storage/drive_health.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Feeds hand-made figures through the three steps of the drive health code, with no device
// involved. applyAtaAttributes fills a DriveHealth from a list of attributes, healthWarnings turns
// such a record into ordered phrases, and proveDriveWrites compares two records taken before and
// after a run. A figure nobody reported stays empty, and the tests hold that apart from a reported
// zero. This helper gives an attribute a normalised value of 100 and a threshold of 0 unless told
// otherwise, so a row counts as failing just where its own numbers make it so.
AtaAttribute raw(unsigned id, uint64_t value, int normalised = 100, int threshold = 0)
{
    AtaAttribute attribute;
    attribute.id = id;
    attribute.value = normalised;
    attribute.threshold = threshold;
    attribute.raw = value;
    return attribute;
}

TEST(DriveHealth, AtaAttributesBecomeTheFigures)
{
    // Attributes 174 and 192 are both present with different counts, 9 and 70, so the result shows
    // which of them wins.
    std::vector<AtaAttribute> attributes = {
        raw(9, (uint64_t{37} << 32) | 15000),                       // minutes kept above the hours
        raw(194, (uint64_t{55} << 16) | (uint64_t{21} << 8) | 38),  // highest, lowest, now
        raw(241, 1000000),
        raw(5, 8, 90, 10),
        raw(197, 2),
        raw(198, 4),
        raw(199, 1),
        raw(192, 70),
        raw(174, 9),
        raw(231, 0, 88),
        raw(3, 0, 9, 21),  // spin-up time below its threshold
    };
    DriveHealth health;
    // The 4096 is the size of one logical block: 1000000 blocks written become 4096000000 bytes.
    applyAtaAttributes(attributes, 4096, health);
    EXPECT_EQ(health.protocol, "ATA");
    // The 37 sits from bit 32 upwards, so taking the raw value whole would give a huge number of
    // hours.
    EXPECT_EQ(health.powerOnHours, 15000u);
    // The raw value is 3609894 as a whole; its lowest byte alone is 38.
    EXPECT_EQ(health.temperatureCelsius, 38);
    EXPECT_EQ(health.lbasWritten, 1000000u);
    EXPECT_EQ(health.dataWrittenBytes, uint64_t{1000000} * 4096);
    // No attribute in the list counts reads, so the figure is empty, not zero.
    EXPECT_FALSE(health.dataReadBytes);
    EXPECT_EQ(health.reallocatedSectors, 8u);
    EXPECT_EQ(health.pendingSectors, 2u);
    EXPECT_EQ(health.mediaErrors, 4u) << "offline uncorrectable where 187 is not kept";
    EXPECT_EQ(health.crcErrors, 1u);
    EXPECT_EQ(health.unsafeShutdowns, 9u) << "unexpected power loss before retracts";
    // Wear comes from the normalised value, which counts down from 100: 100 - 88 = 12. The raw 0
    // of that attribute plays no part.
    EXPECT_EQ(health.percentUsed, 12);
    // Attribute 3 has 9 against a threshold of 21 and fails; attribute 5 has 90 against 10 and
    // does not, although it has reallocated sectors.
    EXPECT_EQ(health.failingAttributes, 1u);
    EXPECT_EQ(health.assessment, HealthAssessment::Failing);

    AtaAttribute written;
    written.id = 241;
    written.value = 100;
    // When the reader has already given the amount in MiB, it is taken as it is: 3 MiB are 3145728
    // bytes, and the block size of 512 passed below is not applied.
    written.mebibytes = 3;
    DriveHealth inUnits;
    applyAtaAttributes({written}, 512, inUnits);
    EXPECT_EQ(inUnits.dataWrittenBytes, uint64_t{3} << 20);
    EXPECT_FALSE(inUnits.lbasWritten);
    // A write counter alone gives no verdict on the drive, good or bad.
    EXPECT_EQ(inUnits.assessment, HealthAssessment::Unknown);
}

TEST(DriveHealth, WarningsInWordsMostSeriousFirst)
{
    DriveHealth health;
    // A record with nothing filled in warns of nothing.
    EXPECT_TRUE(healthWarnings(health).empty());
    health.assessment = HealthAssessment::Failing;
    // Bit 0x1 says the spare is low and 0x8 that the drive is read-only. The spare figures below,
    // 4 under 10, say the first again, yet the expected list has it once.
    health.criticalWarnings = nvmeWarningWords(0x1 | 0x8);
    health.availableSparePercent = 4;
    health.spareThresholdPercent = 10;
    health.mediaErrors = 12;
    health.percentUsed = 100;
    // 86 is past both limits, 80 and 85; the critical warning takes the place of the milder one.
    health.temperatureCelsius = 86;
    health.warningCelsius = 80;
    health.criticalCelsius = 85;
    EXPECT_EQ(healthWarnings(health),
              (std::vector<std::string>{"Assessment: failing", "Spare below threshold", "Read-only",
                                        "Media errors: 12", "Rated endurance used up",
                                        "Temperature at its critical threshold"}));
    health = {};
    // No critical warning bit is set this time: 9 under 10 is enough for the spare warning by
    // itself. The zero media errors stay silent.
    health.availableSparePercent = 9;
    health.spareThresholdPercent = 10;
    health.mediaErrors = 0;
    health.temperatureCelsius = 81;
    health.warningCelsius = 80;
    EXPECT_EQ(healthWarnings(health), (std::vector<std::string>{"Spare below threshold",
                                                                "Temperature at its warning "
                                                                "threshold"}));
    // 0x3f sets the six lowest bits, and each one has words of its own.
    EXPECT_EQ(nvmeWarningWords(0x3f).size(), 6u);
}

TEST(DriveHealth, TheDrivesCountOfTheRunsWrites)
{
    DriveHealth before;
    before.protocol = "NVMe";
    before.dataWrittenBytes = uint64_t{1000} * 512000;
    DriveHealth after = before;
    // The difference is 2098 units of 512000 bytes, 1074176000 bytes in all. That is 434176 more
    // than the 1 GiB the run wrote, less than one unit, so the two counts agree as closely as the
    // counter's step allows.
    after.dataWrittenBytes = uint64_t{3098} * 512000;
    const DriveWriteProof proof = proveDriveWrites(before, after, uint64_t{1} << 30);
    EXPECT_TRUE(proof.moved());
    EXPECT_EQ(proof.driveBytes, uint64_t{2098} * 512000);
    EXPECT_EQ(proof.granularityBytes, 512000u);

    // An unchanged counter is still a usable answer: it was counted, but it did not move.
    EXPECT_FALSE(proveDriveWrites(before, before, 1).moved());
    EXPECT_TRUE(proveDriveWrites(before, before, 1).counted);
    // A counter that went back (another drive, a reset) proves nothing.
    EXPECT_FALSE(proveDriveWrites(after, before, 1).counted);
    // Without a figure from before the run there is nothing to subtract from.
    EXPECT_FALSE(proveDriveWrites(DriveHealth{}, after, 1).counted);
}

}  // namespace
}  // namespace velmora
