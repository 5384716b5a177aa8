// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A run's card from its JSON alone: the figures' table, the drives' words as
// the runner shows them (read back from the JSON, every figure), the link's
// ceiling, the conditions last; JSON of the wrong shape gives a card of
// what it has, and JSON that is no run gives none.

#include "history/run_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "output/drive_text.h"
#include "output/json/health_json.h"
#include "run_fixtures.h"

namespace velmora {
namespace {

// An NVMe drive past its spare with media errors, read before and after the
// run's writes, beside a failing ATA disk; the conditions with every fact.
RunEnd driveFixture()
{
    RunEnd end;
    DriveRecord nvme;
    // The values fill the identity by position, so their order has to match the order of its
    // members; neighbouring strings that trade places still compile.
    nvme.identity = {
        "nvme0n1",  "NVMe",        "Samsung SSD 980",   "Samsung", "", "3fa9c2e10b4d5e6f",
        "1B4QFXO7", 1000204886016, "NVMe, PCIe 3.0 x4", "M.2",     0,  {"sysfs", "udisks2"}};
    // A reference, so each value set through h lands in nvme.health itself, which is what gets
    // copied into the record of the run below.
    DriveHealth& h = nvme.health;
    h.source = "udisks2";
    h.protocol = "NVMe";
    h.assessment = HealthAssessment::Passed;
    h.percentUsed = 3;
    h.dataWrittenBytes = 12'300'000'000'000;
    h.dataReadBytes = 10'100'000'000'000;
    h.powerOnHours = 1234;
    h.powerCycles = 321;
    h.unsafeShutdowns = 17;
    h.mediaErrors = 12;
    h.errorLogEntries = 40;
    // Spare 5 against a threshold of 10 fits the critical warning set below; the card's test looks
    // for that warning's words.
    h.availableSparePercent = 5;
    h.spareThresholdPercent = 10;
    h.temperatureCelsius = 41.5;
    h.warningCelsius = 82;
    h.criticalCelsius = 85;
    h.criticalWarnings = {"Spare below threshold"};
    h.updatedAtSeconds = 1'798'000'000;
    // The reading after the run starts as a copy of the one before, so this has to follow the last
    // value set through h; a figure set later would differ between the two readings.
    nvme.after = h;
    // The counter grows by exactly the run's 1,073,741,824 bytes, from 12,300,000,000,000 to
    // 12,301,073,741,824, and the proof is worked out from that pair and the same byte count.
    nvme.after->dataWrittenBytes = *h.dataWrittenBytes + 1'073'741'824;
    nvme.proof = proveDriveWrites(h, *nvme.after, 1'073'741'824);
    DriveRecord ata;
    // The ATA record fills other fields than the NVMe one and gets no reading after the run and no
    // proof, so the comparisons also cover a drive with those left unset.
    ata.identity.device = "sda";
    ata.identity.model = "WDC WD40NDZW";
    ata.health.source = "smartctl";
    ata.health.protocol = "ATA";
    ata.health.assessment = HealthAssessment::Failing;
    ata.health.lbasWritten = 99;
    ata.health.reallocatedSectors = 8;
    ata.health.pendingSectors = 2;
    ata.health.crcErrors = 1;
    ata.health.failingAttributes = 1;
    // Both records are copied here, so they must be complete by now. The NVMe drive goes first,
    // and the card's test relies on that when it takes the first warnings it finds.
    end.drives = {nvme, ata};
    RunConditions c;
    c.usedBytes = 90;
    c.availableBytes = 10;
    c.discardOptions = {"discard=async"};
    c.devices = {{"nvme0n1", "write back", 512}, {"sda", "write through", 0}};
    c.fstrimTimerKnown = true;
    c.fstrimLastRunSeconds = 1'797'000'000;
    c.workFileBlocks = WorkFileBlocks::Written;
    end.conditions = c;
    return end;
}

// Puts the drives and conditions of `end` into the classic fixture and returns the run as it reads
// after a trip through text.
Json runWithDrives(const RunEnd& end)
{
    Json run = test::classicRunFixture();
    // chain[0] is the partition and chain[1] the disk, the one with a link object. The key is new
    // there, and 450'000'000 comes out on the card as "up to 450 MB/s".
    run["storage"]["chain"][1]["link"]["ceilingBytesPerSec"] = 450'000'000;
    setDriveFacts(run, end);
    // Parsing the dump gives the reader the value types a file would give: a positive int assigned
    // in code is held as signed, the same number parsed from text as unsigned.
    return Json::parse(run.dump());
}

TEST(RunCard, TheDrivesFactsComeBackFromTheJsonWhole)
{
    const RunEnd end = driveFixture();
    RunEnd read;
    readDriveFacts(runWithDrives(end), read);
    // The lines cover what a user sees; the JSON of each drive, compared below, also covers fields
    // that no line prints.
    EXPECT_EQ(driveFactLines(read), driveFactLines(end));
    // Stops the test on a missing drive, since the loop indexes read.drives by the size of
    // end.drives.
    ASSERT_EQ(read.drives.size(), end.drives.size());
    for (size_t i = 0; i < end.drives.size(); ++i)
        EXPECT_EQ(driveJson(read.drives[i]).dump(), driveJson(end.drives[i]).dump()) << i;
    EXPECT_EQ(conditionsJson(*read.conditions).dump(), conditionsJson(*end.conditions).dump());
}

TEST(RunCard, FiguresDrivesStorageLinkVerdictsAndConditions)
{
    const RunEnd end = driveFixture();
    const RunKind* kind = nullptr;
    std::string error;
    const std::optional<ResultCard> card = resultCardOf(runWithDrives(end), kind, error);
    ASSERT_TRUE(card) << error;
    EXPECT_EQ(card->title, "Classic on /media/ann");
    // rfind with position 0 tests for a prefix, so whatever follows "VELMORA " is left open and
    // the test need not name it.
    EXPECT_EQ(card->subtitle.rfind("2026-12-17T10:00:00Z \u00b7 ann-laptop \u00b7 VELMORA ", 0), 0u)
        << card->subtitle;
    EXPECT_EQ(card->headings, (std::vector<std::string>{"Test", "KB/s", "ops/min", "Cache"}));
    // The read row takes 100000 from the scores and has no operations, so that cell is empty; the
    // 2k row takes both its figures, 20 and 600, from its pair.
    EXPECT_EQ(card->rows,
              (std::vector<std::vector<std::string>>{{"Read", "100000", "", "bypassed"},
                                                     {"2k", "20.0", "600.0", "unverified"}}));
    std::vector<std::string> facts;
    // Label and text are joined the way driveFactLines writes a line, so that both lists can be
    // compared as strings.
    for (const CardFact& f : card->facts) facts.push_back(f.label + ": " + f.text);
    std::vector<std::string> expected = driveFactLines(end);
    // Copied before pop_back takes it off: the conditions close the drives' lines, but on the card
    // the storage, link and cache facts come between, so they are put back last.
    const std::string conditions = expected.back();
    expected.pop_back();
    expected.push_back("storage: ext4 on sda1");
    expected.push_back("link: sda: USB 3.2 Gen 1, 5 Gbit/s: up to 450 MB/s");
    expected.push_back("cache verdicts: bypassed, unverified");
    expected.push_back(conditions);
    EXPECT_EQ(facts, expected);
    // The flag has to be set on the facts labelled "warnings" and clear on the others, so a stray
    // flag fails as well as a missing one.
    for (const CardFact& f : card->facts) EXPECT_EQ(f.warning, f.label == "warnings") << f.label;
    const auto warnings = std::find_if(card->facts.begin(), card->facts.end(),
                                       [](const CardFact& f) { return f.label == "warnings"; });
    ASSERT_NE(warnings, card->facts.end());
    EXPECT_NE(warnings->text.find("Spare below threshold"), std::string::npos) << warnings->text;
    EXPECT_NE(warnings->text.find("Media errors: 12"), std::string::npos) << warnings->text;
}

// The capacity check's card: its verdict in words first, a warning unless
// genuine, and its counts as whole numbers.
TEST(RunCard, TheCapacityChecksVerdictAndCounts)
{
    for (const bool genuine : {true, false}) {
        Json run = test::verifyRunFixture();
        if (!genuine) {
            // Only the verdict and its words change; the counts stay those of the genuine run, so
            // the rows expected below hold in both passes.
            run["verdict"] = "fake";
            run["verdictText"] = "Fake: only 268.4 MB are real";
        }
        const RunKind* kind = nullptr;
        std::string error;
        const std::optional<ResultCard> card = resultCardOf(run, kind, error);
        ASSERT_TRUE(card) << error;
        // front() on an empty vector is undefined, hence the stop here.
        ASSERT_FALSE(card->facts.empty());
        EXPECT_EQ(card->facts.front().label, "verdict");
        EXPECT_EQ(card->facts.front().text, run.at("verdictText").get<std::string>());
        EXPECT_EQ(card->facts.front().warning, !genuine);
        std::map<std::string, std::string> shown;
        // Maps each row's first cell to its last. Looking up a row that is absent yields an empty
        // string, so it fails the comparison and not the lookup.
        for (const std::vector<std::string>& row : card->rows) shown[row.front()] = row.back();
        EXPECT_EQ(shown["sectors ok"], "2,097,152");
        EXPECT_EQ(shown["sectors changed"], "0");
        EXPECT_EQ(shown["usable bytes"], "1,073,741,824");
        // The fixture's 4177.984 is rounded to a whole number.
        EXPECT_EQ(shown["MB/s write"], "4178");
    }
}

TEST(RunCard, JsonOfTheWrongShapeGivesWhatItHasAndNoRunNone)
{
    Json run = test::classicRunFixture();
    // The first drive is an object whose values have the wrong types, the second no object at all;
    // the card must still come, its first fact a drive of unknown model.
    run["drives"] = Json::parse(R"([{"device": 5, "capacityBytes": "big", "health": 7,
        "writeProof": {"counted": "yes", "runBytes": -1}}, 3])");
    run["conditions"] = Json::parse(R"({"devices": [1, {"writeCache": []}], "usedBytes": -5})");
    const RunKind* kind = nullptr;
    std::string error;
    const std::optional<ResultCard> card = resultCardOf(run, kind, error);
    ASSERT_TRUE(card) << error;
    EXPECT_EQ(card->facts.front().label, "drive");
    EXPECT_NE(card->facts.front().text.find("model unknown"), std::string::npos);

    // A list of drives has a format number like a run's but nothing that was tested, so there is
    // no card and the reason is given.
    EXPECT_FALSE(resultCardOf(Json::parse(R"({"format": 3, "drives": []})"), kind, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace velmora
