// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The drives' identity and health in the runner's lines and JSON, against a
// stand-in for udisks2 on a bus of the test's own that claims the disk under
// the test's directory: an ATA drive with its SMART attributes, an NVMe
// controller with its health log, each in good and in bad health; no drive
// service at all. The sustained write against a drive whose data-written
// counter follows the kernel's count of the disk, and one whose counter
// stands still.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "cli_dirs.h"
#include "engine/storage/device_counters.h"
#include "engine/storage/storage_stack.h"
#include "json_reader.h"
#include "program_run.h"
#include "tests/support/built_path.h"
#include "tests/support/child_process.h"
#include "tests/support/test_bus.h"
#include "tests/support/text_lines.h"

namespace velmora {
namespace {

using nlohmann::json;
using test::ChildOptions;
using test::ChildProcess;
using test::CliTempDir;

// Substring test for program output, where the expected part may stand anywhere within a line.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The one disk under a directory, as the runner will find it; "" when there
// is not exactly one.
std::string diskUnder(const std::string& directory)
{
    // A directory on several disks, such as a striped volume, gives the same empty answer as one
    // with no disk found, and HealthBench then reports a problem instead of picking one of them.
    const std::vector<std::string> disks = bottomDevices(probeStorageStack(directory));
    return disks.size() == 1 ? disks.front() : std::string();
}

json ataDrive(bool failing)
{
    // id, name, flags, value, worst, threshold, pretty, pretty unit (libatasmart's)
    json attributes = json::array({
        {5, "reallocated-sector-count", 51, failing ? 5 : 100, 100, 10, failing ? 8 : 0, 3},
        {9, "power-on-hours", 50, 95, 95, 0, int64_t{4321} * 3600 * 1000, 2},
        {12, "power-cycle-count", 50, 99, 99, 0, 812, 1},
        {174, "unexpect-power-loss-ct", 50, 100, 100, 0, 37, 1},
        {177, "wear-leveling-count", 19, 93, 93, 0, 71, 1},
        {187, "reported-uncorrect", 50, 100, 100, 0, failing ? 12 : 0, 3},
        {194, "temperature-celsius-2", 34, 67, 52, 0, 306150, 4},
        {197, "current-pending-sector", 50, 100, 100, 0, failing ? 2 : 0, 3},
        {199, "udma-crc-error-count", 62, 100, 100, 0, 3, 1},
        {241, "total-lbas-written", 50, 99, 99, 0, int64_t{9000000000}, 1},
        {242, "total-lbas-read", 50, 99, 99, 0, int64_t{7000000000}, 1},
    });
    // Each property is a pair of its D-Bus type and its value: b boolean, t unsigned 64-bit, d
    // double, i signed 32-bit. The power-on time agrees with attribute 9, where 4321 hours are
    // given in milliseconds, and 306.15 K agrees with the 306150 millikelvin of attribute 194.
    return {
        {"SmartSupported", {"b", true}},     {"SmartEnabled", {"b", true}},
        {"SmartFailing", {"b", failing}},    {"SmartPowerOnSeconds", {"t", uint64_t{4321} * 3600}},
        {"SmartTemperature", {"d", 306.15}}, {"SmartNumAttributesFailing", {"i", failing ? 1 : 0}},
        {"SmartUpdated", {"t", 1767225600}}, {"attributes", attributes}};
}

json nvmeController(bool failing, uint64_t writtenBytes)
{
    // Temperatures are whole kelvins: 314 is 40.85 °C, shown as 41, and the limits 357 and 358 are
    // 83.85 and 84.85 °C, shown as 84 and 85.
    json log = {{"avail_spare", {"y", failing ? 5 : 100}},
                {"spare_thresh", {"y", 10}},
                {"percent_used", {"y", failing ? 104 : 3}},
                {"total_data_read", {"t", uint64_t{8700} * 512000000}},
                {"total_data_written", {"t", writtenBytes}},
                {"power_cycles", {"t", 1403}},
                {"unsafe_shutdowns", {"t", 61}},
                {"media_errors", {"t", failing ? 12 : 0}},
                {"num_err_log_entries", {"t", 220}},
                {"wctemp", {"q", 357}},
                {"cctemp", {"q", 358}},
                {"temp_sensors", {"aq", {314, 320}}}};
    // In this JSON library, braces around a single string make an array of one, so both branches
    // yield an array, as the type "as" (array of strings) requires.
    return {{"SmartCriticalWarning", {"as", failing ? json{"spare"} : json::array()}},
            {"SmartPowerOnHours", {"t", 9876}},
            {"SmartTemperature", {"q", 314}},
            {"SmartUpdated", {"t", 1767225600}},
            {"log", log}};
}

// The identity shared by the described drives; only the model differs. The serial must stay equal
// to the fallback in HealthBench::serial(), and the revision to the firmware the tests expect.
json driveProperties(const char* model)
{
    return {{"Model", {"s", model}},
            {"Serial", {"s", "S5GXNF0R123456Z"}},
            {"Revision", {"s", "2B2QEXM7"}},
            {"Vendor", {"s", ""}},
            {"Size", {"t", uint64_t{1000204886016}}},
            {"RotationRate", {"i", 0}}};
}

// The directory the runs use, a private bus, and the stand-in on it
// publishing `drive` for the disk under the directory.
class HealthBench {
public:
    // A null drive means a bus with nobody on it. A constructor cannot skip a test, so the first
    // obstacle is kept in m_problem and the test decides. Each early return leaves m_standIn null,
    // which the other methods allow for.
    explicit HealthBench(const json* drive) : m_bus(m_busDir.path())
    {
        m_disk = diskUnder(m_dir.path());
        if (m_disk.empty()) {
            m_problem = "no single disk under " + m_dir.path();
            return;
        }
        // With a working bus and no drive, m_problem stays empty: the missing service is then what
        // the test wants, not an obstacle.
        if (!m_bus.problem().empty() || !drive) {
            m_problem = m_bus.problem();
            return;
        }
        json published = *drive;
        published["block"] = m_disk;
        // A case only adds the key to ask for a counter that follows the disk; whatever value it
        // gave is replaced. Without the key the counter stands still.
        if (published.contains("countsWritesOf")) published["countsWritesOf"] = m_disk;
        const std::string description = m_busDir.path() + "/drives.json";
        std::ofstream(description) << json{{"drives", {published}}}.dump();
        ChildOptions options;
        options.argv = {test::builtPath("tests/cli/udisks2_stand_in"), description};
        options.extraEnv = {m_bus.addressAssignment()};
        m_standIn = std::make_unique<ChildProcess>(options);
        // The runner must not start before the service answers, or it would find no health and the
        // case would fail by timing. The output gathered so far goes into the problem text to show
        // why a start failed.
        if (!m_standIn->pumpUntil([&] { return contains(m_standIn->out(), "udisks2: ready"); },
                                  10000))
            m_problem =
                "the stand-in for udisks2 did not start: " + m_standIn->out() + m_standIn->err();
    }
    ~HealthBench()
    {
        if (m_standIn) m_standIn->signal(SIGTERM);
    }

    const std::string& problem() const { return m_problem; }
    const std::string& disk() const { return m_disk; }
    // The serial the runner is to find: sysfs's where the disk has one there
    // (virtio's), else the stand-in's.
    std::string serial() const
    {
        std::string serial;
        std::getline(std::ifstream("/sys/class/block/" + m_disk + "/serial"), serial);
        return serial.empty() ? "S5GXNF0R123456Z" : serial;
    }
    std::string standInSaid()
    {
        if (!m_standIn) return {};
        m_standIn->pump(100);
        return m_standIn->out();
    }

    test::ChildResult run(std::vector<std::string> args)
    {
        ChildOptions options;
        options.argv = {test::cliProgramPath(), "--drive", m_dir.path()};
        options.argv.insert(options.argv.end(), args.begin(), args.end());
        // Nothing else on PATH answers for the drive: no smartctl of the machine's.
        options.extraEnv = {m_bus.addressAssignment(), "VELMORA_NO_HISTORY=1",
                            "PATH=" + m_busDir.path()};
        ChildProcess child(options);
        return child.wait(300);
    }

private:
    CliTempDir m_dir;
    CliTempDir m_busDir;
    test::TestBus m_bus;
    std::unique_ptr<ChildProcess> m_standIn;
    std::string m_disk;
    // Empty when the bench is usable, otherwise the reason to give when skipping.
    std::string m_problem;
};

// Returns a reference into run, so the document must outlive its use; a caller holding only a
// temporary has to copy the result. at() throws when a level is missing, which fails the test.
const json& healthOf(const json& run)
{
    return run.at("drives").at(0).at("health");
}

// One drive and what the runner must say about it. The lines are searched for in the text run,
// while the warnings and check apply to the health object of the JSON run.
struct HealthCase {
    const char* name;
    json drive;
    std::vector<std::string> lines;     // on stderr, each whole or as a part of one
    std::vector<std::string> warnings;  // the JSON's health warnings, in order
    std::function<void(const json& health)> check;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
// it a failing case would be shown as raw bytes.
void PrintTo(const HealthCase& row, std::ostream* out)
{
    *out << row.name;
}

// Holds no state: each test builds its own HealthBench, because the drive to publish comes from
// the parameter.
class DriveHealthProgram : public ::testing::TestWithParam<HealthCase> {};

// Runs the program three times against one bench: as text, as JSON, and as JSON with
// --show-serial. All see the same drive, so the serial and its hash can be compared between runs.
TEST_P(DriveHealthProgram, FiguresInTheLinesAndTheJson)
{
    const HealthCase& row = GetParam();
    HealthBench bench(&row.drive);
    // A machine with several disks under the directory, or without a usable bus, cannot give a
    // meaningful result, so the case is skipped and not failed.
    if (!bench.problem().empty()) GTEST_SKIP() << bench.problem();

    const test::ChildResult text = bench.run({"--size", "1", "--tests", "write"});
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    for (const std::string& line : row.lines)
        EXPECT_TRUE(contains(text.err, line)) << line << "\n" << text.err;
    const std::string serial = bench.serial();
    EXPECT_FALSE(contains(text.err, serial)) << "the serial without --show-serial";
    // The 13-line report stays as it was.
    EXPECT_EQ(test::linesOf(text.out).size(), 13u) << text.out;

    const test::ChildResult run = bench.run({"--size", "1", "--tests", "write", "--json"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::optional<json> parsed = test::parseJson(run.out);
    // The ASSERT guards the dereferences below; drive is a reference into parsed, which lives to
    // the end of the test.
    ASSERT_TRUE(parsed) << run.out;
    const json& drive = parsed->at("drives").at(0);
    EXPECT_EQ(drive.at("device"), bench.disk());
    // Index 1 is the value of the type and value pair made by driveProperties.
    EXPECT_EQ(drive.at("model"), row.drive["drive"]["Model"][1]);
    EXPECT_EQ(drive.at("firmware"), "2B2QEXM7");
    EXPECT_EQ(drive.at("capacityBytes").get<uint64_t>() > 0, true);
    EXPECT_FALSE(drive.contains("serial"));
    // Without the flag the JSON carries a 16-character hash in place of the serial. It must be the
    // same in the run that shows the serial, so results can be matched to a drive either way.
    EXPECT_EQ(drive.at("serialHash").get<std::string>().size(), 16u);
    EXPECT_EQ(healthOf(*parsed).at("source"), "udisks2");
    // The whole array is compared, so order counts and an extra warning fails. Parentheses matter
    // here: braces would wrap the list in another array.
    EXPECT_EQ(healthOf(*parsed).at("warnings"), json(row.warnings));
    row.check(healthOf(*parsed));
    // udisks2 was asked to read the drive afresh, without asking the user.
    EXPECT_TRUE(contains(bench.standInSaid(), "SmartUpdate auth.no_user_interaction=1"));

    const test::ChildResult shown =
        bench.run({"--size", "1", "--tests", "write", "--json", "--show-serial"});
    ASSERT_EQ(shown.exitStatus, 0) << shown.err;
    EXPECT_EQ(test::parseJson(shown.out)->at("drives").at(0).at("serial"), serial);
    EXPECT_EQ(test::parseJson(shown.out)->at("drives").at(0).at("serialHash"),
              drive.at("serialHash"));
}

// Good and bad health for both protocols. The good cases give an empty warnings list and fix the
// whole health line; the bad ones fix its beginning and the warnings, which the text joins with ";
// ". The lambda at the end names each test after its case, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Drives, DriveHealthProgram,
    ::testing::Values(
        HealthCase{"AtaInGoodHealth",
                   {{"drive", driveProperties("Stand-in SSD 870")}, {"ata", ataDrive(false)}},
                   {"drive: ", "Stand-in SSD 870, serial #", "firmware 2B2QEXM7",
                    "health: passed; 7 % used; 4.61 TB written, 3.58 TB read; 4321 power-on hours; "
                    "812 power cycles; 37 unsafe shutdowns; 0 media errors; 3 interface CRC "
                    "errors; 0 reallocated sectors; 0 pending sectors; 33 °C (udisks2, ATA)"},
                   {},
                   [](const json& h) {
                       EXPECT_EQ(h.at("assessment"), "passed");
                       EXPECT_EQ(h.at("protocol"), "ATA");
                       EXPECT_EQ(h.at("lbasWritten"), 9000000000u);
                       // Counts of 512-byte blocks: 9,000,000,000 times 512 is 4,608,000,000,000
                       // bytes, the 4.61 TB of the line above. The read side gives 3.584 TB, shown
                       // as 3.58.
                       EXPECT_EQ(h.at("dataWrittenBytes"), uint64_t{9000000000} * 512);
                       EXPECT_EQ(h.at("dataReadBytes"), uint64_t{7000000000} * 512);
                       EXPECT_EQ(h.at("powerOnHours"), 4321);
                       EXPECT_EQ(h.at("unsafeShutdowns"), 37);
                       EXPECT_EQ(h.at("crcErrors"), 3);
                       EXPECT_EQ(h.at("reallocatedSectors"), 0);
                       EXPECT_EQ(h.at("pendingSectors"), 0);
                       // Taken from the wear-leveling attribute, whose normalised value of 93
                       // counts down from 100: 100 minus 93 is 7.
                       EXPECT_EQ(h.at("percentUsed"), 7);
                       EXPECT_DOUBLE_EQ(h.at("temperatureCelsius").get<double>(), 33);
                       // The same instant as the 1767225600 seconds since 1970 that ataDrive
                       // publishes, written in UTC.
                       EXPECT_EQ(h.at("updatedAt"), "2026-01-01T00:00:00Z");
                   }},
        HealthCase{"AtaFailing",
                   {{"drive", driveProperties("Stand-in HDD")}, {"ata", ataDrive(true)}},
                   {"health: FAILING;",
                    "warnings: Assessment: failing; Media errors: 12; Reallocated sectors: 8; "
                    "Pending sectors: 2; Attributes at or below their threshold: 1"},
                   {"Assessment: failing", "Media errors: 12", "Reallocated sectors: 8",
                    "Pending sectors: 2", "Attributes at or below their threshold: 1"},
                   [](const json& h) { EXPECT_EQ(h.at("assessment"), "failing"); }},
        HealthCase{"NvmeInGoodHealth",
                   {{"drive", driveProperties("Stand-in NVMe 980")},
                    {"nvme", nvmeController(false, uint64_t{21000} * 512000000)}},
                   {"health: passed; 3 % used; 100 % spare (threshold 10 %); 10.75 TB written, "
                    "4.45 TB read; 9876 power-on hours; 1403 power cycles; 61 unsafe shutdowns; "
                    "0 media errors; 220 error log entries; 41 °C (warning 84 °C, critical 85 °C) "
                    "(udisks2, NVMe)"},
                   {},
                   [](const json& h) {
                       EXPECT_EQ(h.at("protocol"), "NVMe");
                       EXPECT_EQ(h.at("availableSparePercent"), 100);
                       EXPECT_EQ(h.at("spareThresholdPercent"), 10);
                       // 21000 times 512,000,000 is 10,752,000,000,000 bytes, shown as 10.75 TB in
                       // decimal units.
                       EXPECT_EQ(h.at("dataWrittenBytes"), uint64_t{21000} * 512000000);
                       EXPECT_EQ(h.at("errorLogEntries"), 220);
                       EXPECT_EQ(h.at("criticalWarnings"), json::array());
                       // 357 K minus 273.15. The JSON keeps the fraction that the text line rounds
                       // to 84.
                       EXPECT_DOUBLE_EQ(h.at("warningCelsius").get<double>(), 83.85);
                       EXPECT_DOUBLE_EQ(h.at("criticalCelsius").get<double>(), 84.85);
                   }},
        HealthCase{"NvmeSpareBelowThresholdAndMediaErrors",
                   {{"drive", driveProperties("Stand-in NVMe 980")},
                    {"nvme", nvmeController(true, 512000000)}},
                   {"health: FAILING; 104 % used; 5 % spare (threshold 10 %);",
                    "warnings: Assessment: failing; Spare below threshold; Media errors: 12; "
                    "Rated endurance used up"},
                   {"Assessment: failing", "Spare below threshold", "Media errors: 12",
                    "Rated endurance used up"},
                   [](const json& h) {
                       // The published warning is the short word "spare"; the JSON must carry the
                       // readable text instead. The braces make an array of one.
                       EXPECT_EQ(h.at("criticalWarnings"), json{"Spare below threshold"});
                       EXPECT_EQ(h.at("mediaErrors"), 12);
                   }}),
    [](const ::testing::TestParamInfo<HealthCase>& info) { return info.param.name; });

// Without a drive service on the bus (nor smartctl), the disk says why there
// is no health: this machine's virtio disk reports none.
TEST(DriveHealthProgramWithoutService, SaysWhyThereIsNoHealth)
{
    // No drive is passed, so nothing on the private bus answers, and PATH names only the bench's
    // own directory.
    HealthBench bench(nullptr);
    if (bench.disk().empty()) GTEST_SKIP() << bench.problem();
    const test::ChildResult run = bench.run({"--size", "1", "--tests", "write", "--json"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Copied on purpose: the parsed document is a temporary that ends with this statement, and
    // healthOf returns a reference into it.
    const json health = healthOf(*test::parseJson(run.out));
    EXPECT_FALSE(health.at("readable").get<bool>());
    const std::string reason = health.at("unreadable");
    // Virtio disks are named vda, vdb and so on. Only for them is the exact reason known in
    // advance; on other disks just its beginning is checked.
    if (contains(diskUnder("/tmp"), "vd"))
        EXPECT_EQ(reason, "health not readable: virtio disks report none");
    else EXPECT_EQ(reason.rfind("health not readable", 0), 0u) << reason;
    // The text run must give the same reason as the JSON, with nothing after it on the line, which
    // the newline in the comparison ensures.
    const test::ChildResult text = bench.run({"--size", "1", "--tests", "write"});
    EXPECT_TRUE(contains(text.err, "health: " + reason + "\n")) << text.err;
}

// The sustained write against the drive's own data-written counter: one that
// counts what reaches the disk shows the run's bytes; one that stands still
// says so.
TEST(DriveHealthProgramSustained, TheDrivesCounterProvesTheWriteOrSaysItDidNotMove)
{
    // Both kinds of drive publish the same description; only the countsWritesOf key differs, so a
    // different result can come only from the counter's behaviour.
    for (const bool counts : {true, false}) {
        SCOPED_TRACE(counts ? "a counting drive" : "a counter standing still");
        json drive = {{"drive", driveProperties("Stand-in NVMe 980")},
                      {"nvme", nvmeController(false, uint64_t{21000} * 512000000)}};
        // Only the presence of the key matters here, as HealthBench writes the disk's name into
        // it.
        if (counts) drive["countsWritesOf"] = "";
        HealthBench bench(&drive);
        if (!bench.problem().empty()) GTEST_SKIP() << bench.problem();
        const test::ChildResult run = bench.run({"--profile", "sustained", "--gigabytes", "1",
                                                 "--interval-ms", "200", "--json"});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const json parsed = *test::parseJson(run.out);
        const json& proof = parsed.at("drives").at(0).at("writeProof");
        // Expected for both drives: a counter that exists but stands still is still counted, with
        // a growth of zero, and is not treated as missing.
        EXPECT_TRUE(proof.at("counted").get<bool>());
        // One gigabyte on the command line is 2^30 bytes, 1,073,741,824, which the text line below
        // gives in decimal units as 1.1 GB.
        EXPECT_EQ(proof.at("runBytes"), uint64_t{1} << 30);
        // The step of the NVMe counter, which counts in thousands of 512-byte units.
        EXPECT_EQ(proof.at("granularityBytes"), 512000);
        const uint64_t driveBytes = proof.at("driveBytes");
        // The counter moves in whole steps, so up to one step of the run may not show: at least
        // 1,073,741,824 minus 512,000, or 1,073,229,824 bytes, must. There is no upper limit.
        if (counts) {
            // Other writes to the disk can only add to it.
            EXPECT_GE(driveBytes, (uint64_t{1} << 30) - 512000) << proof.dump();
        } else {
            EXPECT_EQ(driveBytes, 0u);
        }
        EXPECT_TRUE(parsed.at("drives").at(0).contains("healthAfter"));
        const test::ChildResult text =
            bench.run({"--profile", "sustained", "--gigabytes", "1", "--interval-ms", "200"});
        ASSERT_EQ(text.exitStatus, 0) << text.err;
        // The growth of the counting drive varies with other writes, so only the words before the
        // number are compared. The standing counter has a fixed sentence, including the size of
        // the run.
        EXPECT_TRUE(contains(text.err, counts ? "drive-side proof: the drive's own counter grew by "
                                              : "drive-side proof: the drive's data-written "
                                                "counter did not move while the run wrote 1.1 GB"))
            << text.err;
    }
}

}  // namespace
}  // namespace velmora
