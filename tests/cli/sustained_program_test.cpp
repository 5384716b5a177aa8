// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The runner's sustained write: its summary, its JSON with every sample, a
// stop in the middle, and the options it takes and refuses.

#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
using test::workFileMade;

TEST(SustainedProgram, SummaryAndJsonOfAOneGiBWrite)
{
    CliTempDir dir;
    // The picture gets a directory of its own, because the drive's directory is checked to be
    // empty after the run.
    CliTempDir pictures;
    const std::string plot = pictures.path() + "/chart.png";
    const ProgramResult text =
        runProgram({"--profile", "sustained", "--drive", dir.path(), "--gigabytes", "1",
                    "--interval-ms", "100", "--read-back", "--plot", plot});
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    std::ifstream picture(plot, std::ios::binary);
    // Eight zero bytes to start with: if the picture is missing, read leaves them as they are and
    // the comparison fails. The stream is binary so that the signature's line-ending bytes arrive
    // unchanged.
    std::string signature(8, '\0');
    picture.read(signature.data(), 8);
    EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8)) << "a PNG";
    const auto lines = linesOf(text.out);
    ASSERT_GE(lines.size(), 7u) << text.out;
    // rfind with position 0 can match only at the start, so this is a test for a prefix. The time
    // after "in " differs from run to run and is left open.
    EXPECT_EQ(lines[0].rfind("Written            1.00 GiB in ", 0), 0u) << lines[0];
    // The newline in front of each label asks for it at the start of a line, not somewhere inside
    // another one.
    EXPECT_NE(text.out.find("\nWrite cache        "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\nSlowest 1 %        "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\nRead back          "), std::string::npos) << text.out;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    // The same write without --read-back and --plot, so the read samples must come out empty
    // below.
    const ProgramResult json = runProgram({"--profile", "sustained", "--drive", dir.path(),
                                           "--gigabytes", "1", "--interval-ms", "100", "--json"});
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    std::string why;
    const auto parsed = test::parseJson(json.out, &why);
    ASSERT_TRUE(parsed) << why << "\n" << json.out;
    const test::json& j = *parsed;
    EXPECT_EQ(j.at("profile").get<std::string>(), "sustained");
    // 1 GiB is 1,073,741,824 bytes. Target and written amount must both be exactly that: the write
    // neither stops short nor runs over.
    EXPECT_EQ(j.at("targetBytes").get<double>(), 1073741824.0);
    EXPECT_EQ(j.at("bytesWritten").get<double>(), 1073741824.0);
    EXPECT_EQ(j.at("intervalMs").get<double>(), 100);
    const auto& samples = j.at("samples");
    ASSERT_FALSE(samples.empty());
    // A sample's bytes are the running total, not the amount of its interval. Starting from 0,
    // each must exceed the one before, so an interval without progress would fail here, and the
    // last one must equal the whole write.
    double previous = 0;
    for (const test::json& s : samples) {
        EXPECT_GT(s.at("bytes").get<double>(), previous);
        previous = s.at("bytes").get<double>();
        EXPECT_GT(s.at("mbPerSec").get<double>(), 0);
    }
    EXPECT_EQ(previous, 1073741824.0);
    EXPECT_TRUE(j.at("readSamples").empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// 1 GiB with a minute asked for each interval: the write cuts its intervals
// so that it gives the 30 samples a finding needs; a drive too fast even for
// the shortest intervals gets a summary that says the write was too short,
// never a finding.
TEST(SustainedProgram, AOneGibWriteGivesThirtySamplesOrSaysItIsTooShort)
{
    CliTempDir dir;
    // 60000 is the longest interval the option takes. Kept as asked, it would give a 1 GiB write
    // far fewer than 30 samples on any drive that needs less than half an hour.
    const std::vector<std::string> args{"--profile",     "sustained", "--drive",       dir.path(),
                                        "--gigabytes",   "1",         "--interval-ms", "60000",
                                        "--max-seconds", "300"};
    std::vector<std::string> asJson = args;
    asJson.push_back("--json");
    const ProgramResult json = runProgram(asJson);
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    const auto parsed = test::parseJson(json.out);
    ASSERT_TRUE(parsed) << json.out;
    const size_t samples = parsed->at("samples").size();
    // Which branch runs depends on the speed of the drive under test. With 30 samples or more
    // there is nothing further to check; with fewer, a second write with the same arguments gives
    // the text summary.
    if (samples < 30) {
        const ProgramResult text = runProgram(args);
        ASSERT_EQ(text.exitStatus, 0) << text.err;
        EXPECT_NE(text.out.find("\nWrite cache        too short to find a cache: "),
                  std::string::npos)
            << text.out;
        // Too few samples must not be read as proof that there is no cache either, so this wording
        // has to be absent as well.
        EXPECT_EQ(text.out.find("no cache exhaustion"), std::string::npos) << text.out;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// SIGINT in the middle of the write: the transfers in flight end, the work
// file and directory go, the status is the signal's and the JSON says so.
TEST(SustainedProgram, SignalMidWriteRemovesTheWorkFilesAndGivesItsStatus)
{
    CliTempDir dir;
    // The signal waits until the work file exists; sent earlier, it would show nothing about
    // removing the file.
    test::SignalPlan plan{SIGINT, [&] { return workFileMade(dir.path()); }, 300};
    // 90 % of the free space with a limit of 60 s keeps the write busy long enough for the signal
    // to find it under way.
    const ProgramResult run = runProgram({"--profile", "sustained", "--drive", dir.path(),
                                          "--percent-free", "90", "--max-seconds", "60", "--json"},
                                         plan, 30);
    // killedBy 0 means that the program ended by itself after handling the signal. Had the signal
    // killed it, nothing would have removed the work files or finished the JSON.
    EXPECT_EQ(run.killedBy, 0);
    // 130 is the shell's convention for an end by signal: 128 + 2, the number of SIGINT.
    EXPECT_EQ(run.exitStatus, 130) << run.err;
    std::string why;
    const auto parsed = test::parseJson(run.out, &why);
    ASSERT_TRUE(parsed) << why << "\n" << run.out;
    EXPECT_TRUE(parsed->at("cancelled").get<bool>());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(SustainedProgram, UsageErrorsExitTwo)
{
    // Values out of range lie just past a limit where that is possible: 0 gigabytes, 101 percent,
    // 0 seconds. Where two options exclude each other, the message names them in the order they
    // were given, so both orders are listed, the second one also in the --option=value form.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--gigabytes", "4"}, "--gigabytes needs --profile sustained"},
        {{"--profile", "depth", "--read-back"}, "--read-back does not apply to --profile depth"},
        {{"--profile", "sustained", "--size", "100"},
         "--size does not apply to --profile sustained"},
        {{"--profile", "sustained", "--seconds", "5"},
         "--seconds does not apply to --profile sustained"},
        {{"--profile", "sustained", "--gigabytes", "0"},
         "--gigabytes must be a whole number from 1 to 4096 (GiB)"},
        {{"--profile", "sustained", "--percent-free", "101"},
         "--percent-free must be a share from 1 to 100 (%)"},
        {{"--profile", "sustained", "--interval-ms", "50"},
         "--interval-ms must be a whole number from 100 to 60000"},
        {{"--profile", "sustained", "--plot", "chart.gif"},
         "--plot needs a file name ending in .png or .svg"},
        {{"--plot", "chart.svg"}, "--plot needs --profile sustained"},
        {{"--profile", "sustained", "--max-seconds", "0"},
         "--max-seconds must be a whole number of seconds from 1 to 86400"},
        // Two ways to give the amount: neither wins over the other.
        {{"--profile", "sustained", "--gigabytes", "1", "--percent-free", "5"},
         "--gigabytes and --percent-free both say how much to write: choose one"},
        {{"--profile=sustained", "--percent-free=5", "--gigabytes=1"},
         "--percent-free and --gigabytes both say how much to write: choose one"},
    };
    for (const auto& c : cases) {
        const ProgramResult run = runProgram(c.args);
        EXPECT_EQ(run.exitStatus, 2) << c.message;
        // The message must open the error output and be a whole line, since the newline is part of
        // what is compared. Anything printed ahead of it fails the case.
        EXPECT_EQ(run.err.rfind("velmora-cli: " + c.message + "\n", 0), 0u) << run.err;
    }
}

}  // namespace
}  // namespace velmora
