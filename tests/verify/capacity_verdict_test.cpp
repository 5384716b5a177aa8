// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// What a capacity check's findings come to, in words and in the exit
// status: each verdict from a tally such as each kind of drive leaves, the
// usable capacity by its rule, and the sizes and counts as the words show
// them.

#include "engine/verify/capacity_verdict.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/byte_units.h"
#include "engine/verify/sector_pattern.h"

namespace velmora {
namespace {

// Builds outcomes of capacity checks by hand, with no drive involved, and compares what the
// verdict functions make of them. A table row starts from a complete read-back or an empty
// outcome, adds a tally or changes the flags, and names the verdict, words, usable bytes and exit
// status due. One test runs the whole table. Another takes a single row by its index and adds
// speeds and cache findings for the full report, so the order of the table matters to it. The last
// checks the number formatting the words rely on.
constexpr uint64_t kSectorsPerMiB = kMiB / kSectorBytes;

// A check that wrote `writtenMiB` and read back all of it.
CapacityCheckOutcome readBack(uint64_t writtenMiB)
{
    // The tally stays empty here: a row must add the sectors it wants counted, or change the
    // fields that say how far the run got.
    CapacityCheckOutcome outcome;
    outcome.started = outcome.tested = true;
    outcome.writtenBytes = outcome.readBytes = outcome.targetBytes = writtenMiB * kMiB;
    outcome.readBackComplete = true;
    return outcome;
}

struct Row {
    const char* name;
    // A function rather than a stored outcome, so each call builds a fresh one that a test may
    // alter without touching the table.
    std::function<CapacityCheckOutcome()> make;
    CapacityVerdict verdict;
    const char* text;
    uint64_t usableBytes;
    int exitStatus;
};

const Row kRows[] = {
    {"every sector ok",
     [] {
         // 55,500 MiB are 58,195,968,000 bytes, which the words round to 58.2 GB: the constants
         // count in binary units, the words in decimal ones.
         CapacityCheckOutcome o = readBack(55500);
         o.tally.add(SectorClass::Ok, 0, 55500 * kSectorsPerMiB);
         return o;
     },
     CapacityVerdict::Genuine, "Genuine: 58.2 GB written and read back intact", 55500 * kMiB,
     kCapacityIntactStatus},
    {"a drive that wraps after 7,440 MiB",
     [] {
         CapacityCheckOutcome o = readBack(20000);
         o.tally.add(SectorClass::Ok, 0, 7440 * kSectorsPerMiB);
         // Each of these places holds the sector written 7,440 MiB after it, so all thousand show
         // the same distance. That shared distance marks a wrap, and it equals the amount tallied
         // ok.
         for (uint64_t i = 0; i < 1000; ++i)
             o.tally.addOverwritten(i * kSectorBytes, i * kSectorBytes + 7440 * kMiB);
         return o;
     },
     CapacityVerdict::FakeWrapping,
     "Fake: only 7.8 GB are real \u2014 writes past them wrap to the start (the rest overwritten)",
     7440 * kMiB, kCapacityDataLostStatus},
    {"a drive whose writes past 64 MiB vanish",
     [] {
         CapacityCheckOutcome o = readBack(200);
         o.tally.add(SectorClass::Ok, 0, 64 * kSectorsPerMiB);
         // 136 of the 200 MiB are corrupted, in one run from the end of the good part to the end
         // of the write. The shorter tails of 1 and 16 MiB below have the same shape but must not
         // be called fake.
         o.tally.add(SectorClass::Corrupted, 64 * kMiB, 136 * kSectorsPerMiB);
         return o;
     },
     CapacityVerdict::FakeLosing,
     "Fake: only 67.1 MB are real \u2014 writes past them are lost (the rest read back corrupted)",
     64 * kMiB, kCapacityDataLostStatus},
    {"a corrupted spot",
     [] {
         CapacityCheckOutcome o = readBack(4000);
         o.tally.add(SectorClass::Ok, 0, 2956 * kSectorsPerMiB);
         // The bad run is only 1,204 sectors, under 1 MiB, and begins right after the ok ones, so
         // the first bad place and the usable size are both 2,956 MiB.
         o.tally.add(SectorClass::Corrupted, 2956 * kMiB, 1204);
         return o;
     },
     CapacityVerdict::DataLost, "Data lost: 1,204 sectors corrupted, the first at 3.1 GB",
     2956 * kMiB, kCapacityDataLostStatus},
    {"a short corrupted tail, no fake's",
     [] {
         CapacityCheckOutcome o = readBack(200);
         o.tally.add(SectorClass::Ok, 0, 199 * kSectorsPerMiB);
         // One MiB is 2,048 sectors of 512 bytes, the count the words give.
         o.tally.add(SectorClass::Corrupted, 199 * kMiB, kSectorsPerMiB);
         return o;
     },
     CapacityVerdict::DataLost, "Data lost: 2,048 sectors corrupted, the first at 208.7 MB",
     199 * kMiB, kCapacityDataLostStatus},
    {"the last 16 MiB lost, as a drive's own cache loses them",
     [] {
         CapacityCheckOutcome o = readBack(225);
         o.tally.add(SectorClass::Ok, 0, 209 * kSectorsPerMiB);
         // 16 of 225 MiB, about 7 % of the write, still counts as lost data and not as a false
         // capacity.
         o.tally.add(SectorClass::Corrupted, 209 * kMiB, 16 * kSectorsPerMiB);
         return o;
     },
     CapacityVerdict::DataLost, "Data lost: 32,768 sectors corrupted, the first at 219.2 MB",
     209 * kMiB, kCapacityDataLostStatus},
    {"an unreadable tail, a failing drive's",
     [] {
         CapacityCheckOutcome o = readBack(200);
         o.tally.add(SectorClass::Ok, 0, 100 * kSectorsPerMiB);
         // Half of the write is bad, a larger share than in the tails above, yet the verdict stays
         // at lost data because these sectors could not be read at all, rather than coming back
         // with wrong contents.
         o.tally.add(SectorClass::Unreadable, 100 * kMiB, 100 * kSectorsPerMiB);
         return o;
     },
     CapacityVerdict::DataLost, "Data lost: 204,800 sectors unreadable, the first at 104.9 MB",
     100 * kMiB, kCapacityDataLostStatus},
    {"one changed, two stale and eight unreadable",
     [] {
         CapacityCheckOutcome o = readBack(10);
         // 10 MiB are 20,480 sectors, and the 11 bad ones leave 20,469 ok. Usable capacity is
         // those ok sectors, 10,480,128 bytes, and does not end at the first bad one at 5 MiB.
         o.tally.add(SectorClass::Ok, 0, 10 * kSectorsPerMiB - 11);
         o.tally.add(SectorClass::Changed, 5 * kMiB);
         o.tally.add(SectorClass::Stale, 6 * kMiB, 2);
         o.tally.add(SectorClass::Unreadable, 7 * kMiB, 8);
         return o;
     },
     CapacityVerdict::DataLost,
     "Data lost: 1 sector changed, 2 stale and 8 unreadable, the first at 5.2 MB",
     (10 * kSectorsPerMiB - 11) * kSectorBytes, kCapacityDataLostStatus},
    {"stopped in the read-back, all intact so far",
     [] {
         CapacityCheckOutcome o = readBack(3000);
         // Only the part read back is tallied, so 1,000 MiB count as usable although 3,000 were
         // written. Stopping early with nothing bad found keeps the intact exit status.
         o.readBytes = 1000 * kMiB;
         o.readBackComplete = false;
         o.cancelled = true;
         o.tally.add(SectorClass::Ok, 0, 1000 * kSectorsPerMiB);
         return o;
     },
     CapacityVerdict::Incomplete, "Stopped: 3.1 GB written, 1.0 GB of it read back intact so far",
     1000 * kMiB, kCapacityIntactStatus},
    {"stopped in the write",
     [] {
         CapacityCheckOutcome o = readBack(300);
         // With nothing read back there is no evidence either way: the usable size is 0, but the
         // exit status does not report lost data.
         o.readBytes = 0;
         o.readBackComplete = false;
         o.cancelled = true;
         return o;
     },
     CapacityVerdict::NotChecked, "Stopped: 314.6 MB written, nothing read back", 0,
     kCapacityIntactStatus},
    {"refused",
     [] {
         // Starts from a default outcome, not from readBack(), since a refused check wrote
         // nothing. The last field of the failure supplies the reason in the words.
         CapacityCheckOutcome o;
         o.failures.push_back({"Capacity check", "/m", "", "Not enough free space in /m"});
         return o;
     },
     CapacityVerdict::NotChecked, "Not checked: Not enough free space in /m", 0,
     kCapacityIntactStatus},
    {"kept",
     [] {
         CapacityCheckOutcome o = readBack(1000);
         o.readBytes = 0;
         // The mode sets this apart from a stopped run that also read nothing: the verdict is
         // Kept, not NotChecked.
         o.mode = CapacityMode::Keep;
         o.keptDirectory = "/m/TRUSKEL.0A1B2C3D";
         return o;
     },
     CapacityVerdict::Kept,
     "Kept: 1.0 GB written and left on the drive, to be read back once it was unplugged and "
     "plugged in again",
     0, kCapacityIntactStatus},
};

TEST(CapacityVerdict, EachKindOfDriveHasItsVerdictWordsUsableSizeAndExitStatus)
{
    for (const Row& row : kRows) {
        // Names the row in any failure message, as all rows share the same four expectations.
        SCOPED_TRACE(row.name);
        const CapacityCheckOutcome outcome = row.make();
        EXPECT_EQ(capacityVerdict(outcome), row.verdict);
        EXPECT_EQ(capacityVerdictText(outcome), row.text);
        EXPECT_EQ(usableCapacityBytes(outcome), row.usableBytes);
        EXPECT_EQ(capacityExitStatus(outcome), row.exitStatus);
    }
}

// The report's lines: the verdict first, then the figures the run has.
TEST(CapacityVerdict, TheReportNamesTheFiguresAndTheDrivesOwnCache)
{
    // Index 3 is the corrupted spot; a row inserted before it would change every figure expected
    // below.
    CapacityCheckOutcome outcome = kRows[3].make();
    outcome.readSamples.push_back({});
    // Shown with one decimal, so 31.04 becomes 31.0.
    outcome.readMbPerSec = 31.04;
    outcome.readFindings.slowestPercentMbPerSec = 29.9;
    outcome.readCache = {CacheVerdict::Bypassed,
                         "proven: the drive moved 4000 MB for 4000 MB read"};
    const std::vector<std::string> lines = capacityReportLines(outcome);
    // Compared as a whole, so a missing, extra or reordered line fails. The ok count is 2,956
    // times 2,048, or 6,053,888.
    const std::vector<std::string> expected = {
        "Data lost: 1,204 sectors corrupted, the first at 3.1 GB",
        "Usable capacity: 3.1 GB (3,099,590,656 bytes)",
        "First bad sector: at 3.1 GB (byte 3,099,590,656)",
        "Sectors: ok 6,053,888, changed 0, corrupted 1,204, overwritten 0, stale 0, unreadable 0",
        "Read-back: 31.0 MB/s (slowest 1 %: 29.9 MB/s), cache bypassed (proven: the drive moved "
        "4000 MB for 4000 MB read)",
        "The drive's own cache cannot be ruled out: it may hold the last writes and answer a "
        "read-back that does not reset it (keep the files, unplug and plug in the drive, then "
        "verify the kept files)"};
    EXPECT_EQ(lines, expected);

    // Changes only how the drive's cache was dealt with; the text still makes ruling it out depend
    // on the drive having been unplugged.
    outcome.driveCache = DriveCacheCheck::Remounted;
    EXPECT_EQ(driveCacheText(outcome),
              "read back after the drive was mounted again: its own cache is ruled out if it was "
              "unplugged in between");
}

TEST(CapacityVerdict, SizesAndCountsAreWrittenAsPeopleReadThem)
{
    // Sizes use powers of ten with one decimal in MB and GB but two in TB, and zero is given in
    // MB.
    EXPECT_EQ(decimalSizeText(58'200'000'000), "58.2 GB");
    EXPECT_EQ(decimalSizeText(64 * kMiB), "67.1 MB");
    EXPECT_EQ(decimalSizeText(0), "0.0 MB");
    EXPECT_EQ(decimalSizeText(3'250'000'000'000), "3.25 TB");
    EXPECT_EQ(countText(0), "0");
    // The largest count without a separator; the next lines need one comma, then two.
    EXPECT_EQ(countText(999), "999");
    EXPECT_EQ(countText(1204), "1,204");
    EXPECT_EQ(countText(12'345'678), "12,345,678");
}

}  // namespace
}  // namespace velmora
