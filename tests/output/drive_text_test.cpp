// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A run's drives and conditions in words: the serial only where kept, the
// drive's count of the run's writes in its three cases, conditions the
// system did not tell, and text from the drive escaped.

#include "output/drive_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Pins the wording of identityText, proofText, conditionsText and driveFactLines against literal
// strings, using records filled in by hand so that no real drive is needed. The first two tests
// change one record step by step and check the text again after each step, so their assignments
// depend on those before them. The last starts from empty records and shows what stands in for
// facts that are absent.
TEST(DriveText, IdentityShowsTheSerialOnlyWhereKept)
{
    DriveIdentity identity;
    identity.device = "sda";
    identity.model = "Samsung SSD 860";
    identity.serialHash = "0123456789abcdef";
    identity.capacityBytes = 500107862016;
    identity.interfaceName = "SATA 6.0 Gbit/s";
    identity.form = "2.5 inch";
    // Zero revolutions read as "solid state" rather than as a speed, and 500107862016 bytes as
    // 500.1 GB, in units of 10^9.
    identity.rotationRpm = 0;
    EXPECT_EQ(identityText(identity),
              "sda: Samsung SSD 860, serial #0123456789abcdef, 500.1 GB, "
              "SATA 6.0 Gbit/s, 2.5 inch, solid state");
    // The hash stays set here, so this shows that a kept serial takes the hash's place instead of
    // standing beside it.
    identity.serial = "S3Z9NB0K";
    EXPECT_EQ(identityText(identity).find("#0123"), std::string::npos);
    EXPECT_NE(identityText(identity).find("serial S3Z9NB0K,"), std::string::npos);
    identity.model = "Evil\x1b[2J";
    EXPECT_NE(identityText(identity).find("Evil\\033[2J"), std::string::npos);
}

TEST(DriveText, TheDrivesCountInEachCase)
{
    DriveWriteProof proof;
    // 2^30 is 1073741824 bytes, which the text rounds to 1.1 GB.
    proof.runBytes = uint64_t{1} << 30;
    EXPECT_EQ(proofText(proof),
              "the drive reports no data-written counter to check the 1.1 GB "
              "the run wrote against");
    proof.counted = true;
    EXPECT_EQ(proofText(proof),
              "the drive's data-written counter did not move while the run "
              "wrote 1.1 GB (it may be updated only from time to time)");
    // 2098 * 512000 is 1074176000 bytes, slightly more than the run's 1073741824; the ratio of
    // about 1.0004 is shown as 100 %.
    proof.driveBytes = uint64_t{2098} * 512000;
    EXPECT_EQ(proofText(proof),
              "the drive's own counter grew by 1.1 GB, 100 % of the 1.1 GB the "
              "run wrote");
}

TEST(DriveText, ConditionsTheSystemDidNotTell)
{
    EXPECT_EQ(conditionsText(RunConditions{}),
              "fill level unknown; discard: no discard mount option, periodic fstrim unknown; "
              "write cache: unknown; work file: blocks unknown");
    RunEnd end;
    end.conditions = RunConditions{};
    DriveRecord drive;
    drive.identity.device = "vda";
    drive.health.unreadable = "health not readable: virtio disks report none";
    // The conditions line is expected by way of conditionsText, so its wording is pinned only by
    // the check above.
    end.drives.push_back(drive);
    EXPECT_EQ(driveFactLines(end),
              (std::vector<std::string>{"drive: vda: model unknown",
                                        "health: health not readable: virtio disks report none",
                                        "conditions: " + conditionsText(RunConditions{})}));
}

}  // namespace
}  // namespace velmora
