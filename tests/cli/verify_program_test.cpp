// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The runner's capacity check on this machine's drive: its verdict and
// lines, its JSON, kept in the history (listed, shown, compared by its key,
// its sector counts as OpenMetrics); a keep run's files, named by the next
// run as waiting to be verified and removed by --verify-kept; and the
// options it takes and refuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli_dirs.h"
#include "json_reader.h"
#include "program_run.h"
#include "tests/support/text_lines.h"

namespace velmora {
namespace {

using test::CliTempDir;
using test::linesOf;
using test::ProgramResult;
using test::runProgram;

// 2^30, as a double because the JSON figures are read as doubles. Whole numbers up to 2^53 are
// exact there, so byte counts can be compared with ==.
constexpr double kGiBBytes = 1073741824.0;

// The entries of dir, its work directories' contents among them.
std::vector<std::string> entriesBelow(const std::string& dir)
{
    // Paths are relative to dir, so a file in a work directory appears as "directory/file".
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        names.push_back(entry.path().lexically_relative(dir).string());
    // The iterator promises no order. Sorted, a directory comes right before its contents, and two
    // listings can be compared as they are.
    std::sort(names.begin(), names.end());
    return names;
}

// Each test keeps its runs in a history of its own.
class VerifyProgram : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no check is started on a
        // directory that was not made.
        ASSERT_TRUE(m_home.made() && m_drive.made());
        // The runner is started as a child and takes over this environment, so its history lands
        // in m_home and not in that of the user running the tests.
        setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
        unsetenv("VELMORA_NO_HISTORY");
    }
    void TearDown() override
    {
        unsetenv("XDG_DATA_HOME");
        // Switches the history off again for whatever runs later in this process, so that a test
        // without a home of its own saves nothing.
        setenv("VELMORA_NO_HISTORY", "1", 1);
    }
    ProgramResult check(const std::vector<std::string>& more)
    {
        // The extra arguments follow the fixed ones, so each test states only what differs: how
        // much to write, --keep, --json or a metrics file.
        std::vector<std::string> args{"--profile", "verify", "--drive", m_drive.path()};
        args.insert(args.end(), more.begin(), more.end());
        return runProgram(args, {}, 300);
    }

    // History and drive are apart, so saved runs do not show up when m_drive is checked to be
    // empty.
    CliTempDir m_home;
    CliTempDir m_drive;
};

TEST_F(VerifyProgram, AGenuineDrivesVerdictJsonAndHistory)
{
    const ProgramResult text = check({"--gigabytes", "1"});
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    const std::vector<std::string> lines = linesOf(text.out);
    ASSERT_GE(lines.size(), 5u) << text.out;
    // GB is decimal here: 1,073,741,824 bytes are 1.07 and print as 1.1. In sectors of 512 bytes
    // the same amount is 2,097,152, the count of the Sectors line.
    EXPECT_EQ(lines[0], "Genuine: 1.1 GB written and read back intact");
    EXPECT_EQ(lines[1], "Usable capacity: 1.1 GB (1,073,741,824 bytes)");
    EXPECT_EQ(lines[2],
              "Sectors: ok 2,097,152, changed 0, corrupted 0, overwritten 0, stale 0, "
              "unreadable 0");
    // Speeds depend on the machine, so only the wording around them is checked.
    EXPECT_EQ(lines[3].rfind("Write: ", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find(" MB/s (slowest 1 %: "), std::string::npos) << lines[3];
    EXPECT_EQ(lines[4].rfind("Read-back: ", 0), 0u) << lines[4];
    EXPECT_NE(text.out.find("\nThe drive's own cache cannot be ruled out"), std::string::npos)
        << text.out;
    EXPECT_TRUE(std::filesystem::is_empty(m_drive.path()));

    // 1 % of the free space is a different amount on every machine. The figures below are
    // therefore compared with writtenBytes and not with constants.
    const ProgramResult json = check({"--percent-free", "1", "--json"});
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    std::string why;
    const auto parsed = test::parseJson(json.out, &why);
    ASSERT_TRUE(parsed) << why << "\n" << json.out;
    const test::json& j = *parsed;
    EXPECT_EQ(j.at("profile"), "verify");
    EXPECT_EQ(j.at("mode"), "check");
    EXPECT_EQ(j.at("percentFree"), 1);
    EXPECT_EQ(j.at("verdict"), "genuine");
    const double written = j.at("writtenBytes").get<double>();
    EXPECT_GT(written, 0);
    // Target, written, read and usable amounts agree only if the write was not cut short and every
    // sector came back as it was written.
    EXPECT_EQ(j.at("targetBytes").get<double>(), written);
    EXPECT_EQ(j.at("readBytes").get<double>(), written);
    EXPECT_EQ(j.at("usableBytes").get<double>(), written);
    EXPECT_EQ(j.at("okSectors").get<double>(), written / 512);
    for (const char* bad : {"changedSectors", "corruptedSectors", "overwrittenSectors",
                            "staleSectors", "unreadableSectors"})
        EXPECT_EQ(j.at(bad).get<double>(), 0) << bad;
    // With no bad sector there is no first bad byte; null says so, where 0 would name the drive's
    // first byte.
    EXPECT_TRUE(j.at("firstBadByte").is_null());
    EXPECT_EQ(j.at("driveCache"), "not-ruled-out");
    // The first number of each map cell, added up over the map, must give every sector written.
    // This holds the map against the totals: a sector missing from it or counted twice changes the
    // sum.
    double mapped = 0;
    for (const test::json& cell : j.at("map").at("cells")) mapped += cell.at(0).get<double>();
    EXPECT_EQ(mapped, written / 512);
    ASSERT_FALSE(j.at("writeSamples").empty());
    ASSERT_FALSE(j.at("readSamples").empty());
    // As in the sustained write, a sample's bytes are a running total, so the last sample of each
    // pass carries the whole amount.
    EXPECT_EQ(j.at("writeSamples").back().at("bytes").get<double>(), written);
    EXPECT_EQ(j.at("readSamples").back().at("bytes").get<double>(), written);
    EXPECT_TRUE(std::filesystem::is_empty(m_drive.path()));

    // Both checks above were saved. The list begins with the newest: runs[0] is the 1 % check and
    // runs[1] the 1 GiB one, whose text is compared next.
    const ProgramResult list = runProgram({"--history", "--json"});
    ASSERT_EQ(list.exitStatus, 0) << list.err;
    const test::json runs = test::json::parse(list.out).at("runs");
    ASSERT_EQ(runs.size(), 2u) << list.out;
    EXPECT_EQ(runs[0].at("kind"), "verify");
    EXPECT_NE(runs[0].dump().find("okSectors"), std::string::npos) << runs[0].dump();
    // dump() turns the id into the text of an argument. The saved run must hold all that the
    // summary needs, since --show has to give the first check's output again to the byte.
    const ProgramResult shown = runProgram({"--show", runs[1].at("id").dump()});
    EXPECT_EQ(shown.out, text.out);
    // Both checked what they wrote: one key, however much that was; the
    // smaller one's usable capacity is a regression (exit status 3).
    const ProgramResult compared =
        runProgram({"--compare", runs[1].at("id").dump(), runs[0].at("id").dump(), "--json"});
    // Either status can be right: whether 1 % of the free space is less than 1 GiB depends on the
    // drive. The regressed flag below settles which one was due.
    ASSERT_TRUE(compared.exitStatus == 0 || compared.exitStatus == 3) << compared.err;
    const test::json comparison = test::json::parse(compared.out);
    // Index 1 is the second run named on the command line, the 1 % check, which is held against
    // the 1 GiB check before it.
    EXPECT_FALSE(comparison.at("runs").at(1).at("otherKey").get<bool>()) << compared.out;
    const test::json& usable = comparison.at("figures").at(0);
    EXPECT_EQ(usable.at("figure"), "usableBytes");
    // Less usable capacity than the 1 GiB run counts as a regression; the same or more does not.
    // The expected flag is worked out from the amount this machine really wrote.
    EXPECT_EQ(usable.at("regressed").at(1).get<bool>(), written < kGiBBytes) << compared.out;
}

// The sector counts reach Prometheus as one family with a label per class.
TEST_F(VerifyProgram, TheSectorCountsAreOneMetricFamily)
{
    // The metrics go to a directory apart from the drive, so the check does not find a foreign
    // file where it writes.
    CliTempDir metrics;
    const std::string file = metrics.path() + "/velmora.prom";
    const ProgramResult run = check({"--gigabytes", "1", "--openmetrics", file});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // All six classes must appear, those with a count of 0 included, so a series does not vanish
    // when a drive is good.
    for (const char* sectorClass :
         {"ok", "changed", "corrupted", "overwritten", "stale", "unreadable"}) {
        const std::string label = std::string("class=\"") + sectorClass + "\"";
        EXPECT_NE(text.str().find(label), std::string::npos) << label << "\n" << text.str();
    }
    EXPECT_NE(text.str().find("velmora_verify_sectors{"), std::string::npos) << text.str();
    // 1 GiB in sectors of 512 bytes. The closing brace and the newline pin the class as the last
    // label and the value as a plain whole number, without a fraction or an exponent.
    EXPECT_NE(text.str().find("class=\"ok\"} 2097152\n"), std::string::npos) << text.str();
}

// --keep leaves its files, marked, and says how to read them back; the next
// run names them waiting to be verified, with the command that reads them
// back instead of the one that removes leftovers (which keeps them); a second
// keep run is refused; --verify-kept, without --profile, reads them back
// and removes them.
TEST_F(VerifyProgram, AKeptChecksFilesWaitUntilVerifyKeptReadsThemBack)
{
    const ProgramResult kept = check({"--gigabytes", "1", "--keep"});
    ASSERT_EQ(kept.exitStatus, 0) << kept.err;
    const std::vector<std::string> entries = entriesBelow(m_drive.path());
    // The work directory, one data file and the marker. They sort in this order because the
    // directory's name is a prefix of the other two and '0' comes before 'K'.
    ASSERT_EQ(entries.size(), 3u) << kept.out;
    // The rest of the directory's name is not fixed, so the later checks build on the name found
    // here.
    EXPECT_EQ(entries[0].rfind("TRUSKEL.", 0), 0u);
    EXPECT_EQ(entries[1], entries[0] + "/VELMORA.000");
    EXPECT_EQ(entries[2], entries[0] + "/VELMORA.KEPT");
    EXPECT_EQ(kept.out.rfind("Kept: 1.1 GB written and left on the drive", 0), 0u) << kept.out;
    // The command is compared with its drive path, so it can be copied and run as printed.
    EXPECT_NE(kept.out.find("Unplug the drive and plug it in again (or unmount and mount it), then "
                            "run:\n  velmora-cli --verify-kept --drive " +
                            m_drive.path() + "\n"),
              std::string::npos)
        << kept.out;

    // An ordinary run of another kind on the same drive. It must succeed, leave the kept files
    // alone and only mention them, on the error output and not among its results.
    const ProgramResult next =
        runProgram({"--drive", m_drive.path(), "--size", "10", "--tests", "read", "--no-save"});
    ASSERT_EQ(next.exitStatus, 0) << next.err;
    const std::string dir = m_drive.path() + "/" + entries[0];
    // One file although the directory holds two: the marker is not counted. 1024 MB is the 1 GiB
    // written, in units of 2^20 bytes.
    EXPECT_NE(next.err.find("left by an earlier run: " + dir +
                            " (1 file, 1024 MB), waiting to be verified\n"),
              std::string::npos)
        << next.err;
    EXPECT_NE(next.err.find("to verify: velmora-cli --verify-kept --drive " + m_drive.path()),
              std::string::npos)
        << next.err;
    EXPECT_EQ(next.err.find("--remove-leftovers"), std::string::npos) << next.err;
    const ProgramResult removal = runProgram({"--remove-leftovers", "--drive", m_drive.path()});
    // Keeping the files is not a failure: the removal reports them and still ends with 0. The
    // second keep run below is refused and ends with 1.
    EXPECT_EQ(removal.exitStatus, 0) << removal.err;
    EXPECT_NE(removal.err.find("kept " + dir + ": it holds a capacity check's files waiting"),
              std::string::npos)
        << removal.err;
    const ProgramResult again = check({"--gigabytes", "1", "--keep"});
    EXPECT_EQ(again.exitStatus, 1);
    EXPECT_NE(again.err.find("already wait to be verified in " + dir), std::string::npos)
        << again.err;
    // The names are the same after the ordinary run, the removal and the refused keep run. Their
    // contents are proved by the read-back that follows.
    EXPECT_EQ(entriesBelow(m_drive.path()), entries);

    // Needs no amount and no profile: what to read is found on the drive. All runs above must come
    // before this one, as it takes the kept files away.
    const ProgramResult verified = runProgram({"--verify-kept", "--drive", m_drive.path()});
    ASSERT_EQ(verified.exitStatus, 0) << verified.err;
    EXPECT_EQ(verified.out.rfind("Genuine: 1.1 GB written and read back intact\n", 0), 0u)
        << verified.out;
    // The drive was not unplugged or mounted again in between, so the check says that the data may
    // have come from the drive's cache. The verdict stays genuine.
    EXPECT_NE(verified.out.find("\nThe drive's own cache cannot be ruled out: the kept files were "
                                "read back on the mount they were written on"),
              std::string::npos)
        << verified.out;
    EXPECT_NE(verified.out.find("\nKept files were in " + dir + "\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(m_drive.path()));
    // The first read-back removed the files, so a second finds nothing to do and ends with 1, not
    // with a verdict.
    const ProgramResult none = runProgram({"--verify-kept", "--drive", m_drive.path()});
    EXPECT_EQ(none.exitStatus, 1);
    EXPECT_NE(none.err.find("No capacity check's kept files wait to be verified in " +
                            m_drive.path()),
              std::string::npos)
        << none.err;
}

TEST(VerifyProgramOptions, UsageErrorsExitTwo)
{
    // --verify-kept is named first in its conflicts even when it was given last, as with
    // --gigabytes 1 --verify-kept. For --gigabytes and --percent-free the message follows the
    // order given.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--keep"}, "--keep needs --profile verify"},
        {{"--profile", "sustained", "--keep"}, "--keep does not apply to --profile sustained"},
        {{"--profile", "depth", "--verify-kept"},
         "--verify-kept does not apply to --profile depth"},
        {{"--profile", "verify", "--read-back"}, "--read-back does not apply to --profile verify"},
        {{"--profile", "verify", "--gigabytes", "1", "--percent-free", "5"},
         "--gigabytes and --percent-free both say how much to write: choose one"},
        {{"--verify-kept", "--keep"},
         "--verify-kept and --keep are two runs (--verify-kept reads back what a --keep run "
         "wrote): choose one"},
        {{"--gigabytes", "1", "--verify-kept"},
         "--verify-kept and --gigabytes are two runs (--verify-kept reads back what a --keep "
         "run wrote): choose one"},
        {{"--profile", "verify", "--percent-free", "0"},
         "--percent-free must be a share from 1 to 100 (%)"},
    };
    // Exit status 2 sets a wrong command line apart from a run that was refused or failed, which
    // ends with 1 in the tests above.
    for (const auto& c : cases) {
        const ProgramResult run = runProgram(c.args);
        EXPECT_EQ(run.exitStatus, 2) << c.message;
        EXPECT_EQ(run.err.rfind("velmora-cli: " + c.message + "\n", 0), 0u) << run.err;
    }
}

}  // namespace
}  // namespace velmora
