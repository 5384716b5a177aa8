// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The runner's result cards on the real file system: a card of every kind's
// run carries the run's JSON as printed and compares byte for byte as that
// JSON does; a kept run's card; a damaged card or a plain picture refused
// with the reason; the options' misuse.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli_dirs.h"
#include "output/card_chunk.h"
#include "program_run.h"

namespace velmora {
namespace {

using test::CliTempDir;
using test::ProgramResult;
using test::runProgram;

// Runs the command-line program and checks the cards it saves against the JSON it prints. The
// fixture gives each test its own history, drive, output and runtime directories through the
// environment, so a test that makes one run finds it as number 1. The tests read cards back as raw
// bytes, take out the run with runJsonOfCard, or hand altered copies to --compare. Because a card
// is compared with the output of the same or an earlier run, the order of the program calls
// matters.
std::string bytesOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the program reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A PNG opens with an 8-byte signature, then the length and type of its header chunk, 4 bytes
// each, so the width starts at byte 16, highest byte first: 00 00 07 80 gives 1920. The text must
// hold at least 20 bytes. The cast keeps bytes above 127 from turning negative.
uint32_t widthOf(const std::string& png)
{
    uint32_t width = 0;
    for (size_t i = 16; i < 20; ++i) width = (width << 8) | static_cast<uint8_t>(png[i]);
    return width;
}

// Each test keeps its runs in a history of its own; Qt's runtime directory
// is the test's too.
class CardProgram : public testing::Test {
protected:
    void SetUp() override
    {
        // Checked before the environment is touched, so no test runs with a directory that could
        // not be made.
        ASSERT_TRUE(m_home.made() && m_drive.made() && m_files.made() && m_runtime.made());
        setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", m_runtime.path().c_str(), 1);
        // The tests need their runs kept, so the switch is lifted here and set again in TearDown,
        // which leaves history off for whatever follows in this process.
        unsetenv("VELMORA_NO_HISTORY");
    }
    void TearDown() override
    {
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_RUNTIME_DIR");
        setenv("VELMORA_NO_HISTORY", "1", 1);
    }
    std::string file(const std::string& name) const { return m_files.path() + "/" + name; }

    CliTempDir m_home;
    CliTempDir m_drive;
    CliTempDir m_files;
    CliTempDir m_runtime;
};

// `--compare NAME other.json` in one directory, where NAME holds the card,
// and in another, where NAME holds the JSON: the labels are the files' names.
void expectComparesAsItsJson(const std::string& card, const std::string& json,
                             const std::string& dir)
{
    std::filesystem::create_directories(dir + "/card");
    std::filesystem::create_directories(dir + "/json");
    // The second file is the same on both sides, so a difference in the output can only come from
    // the first one being a card.
    for (const char* side : {"/card/", "/json/"}) writeBytes(dir + side + "other.json", json);
    writeBytes(dir + "/card/run", card);
    writeBytes(dir + "/json/run", json);
    for (const bool asJson : {false, true}) {
        std::vector<std::string> args{"--compare", "run", "other.json"};
        if (asJson) args.push_back("--json");
        std::vector<ProgramResult> results;
        for (const char* side : {"/card", "/json"}) {
            // The working directory belongs to the whole process and the program is given bare
            // names, so it is put back after each call.
            const std::filesystem::path here = std::filesystem::current_path();
            std::filesystem::current_path(dir + side);
            results.push_back(runProgram(args));
            std::filesystem::current_path(here);
        }
        EXPECT_EQ(results[0].exitStatus, 0) << results[0].err;
        EXPECT_EQ(results[0].exitStatus, results[1].exitStatus);
        EXPECT_EQ(results[0].out, results[1].out) << "--json " << asJson;
        EXPECT_EQ(results[0].err, results[1].err);
        // Two empty outputs would also be equal; finding the label shows that a comparison was
        // really printed.
        EXPECT_NE(results[0].out.find("run"), std::string::npos) << results[0].out;
    }
}

TEST_F(CardProgram, EveryKindsCardCarriesItsJsonAndComparesAsIt)
{
    const struct {
        const char* kind;
        std::vector<std::string> args;
    } kinds[] = {
        {"classic", {"--size", "10", "--tests", "write,read,2k"}},
        {"depth",
         {"--profile", "depth", "--size", "8", "--seconds", "1", "--warmup", "0", "--depth-tests",
          "seq1m-q8t1-read,rnd4k-q32t1-read"}},
        {"sustained", {"--profile", "sustained", "--gigabytes", "1", "--interval-ms", "100"}},
        {"verify", {"--profile", "verify", "--gigabytes", "1"}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const std::string card = file(std::string(k.kind) + ".png");
        // One run gives both the printed JSON and the card, so the two can be compared exactly,
        // times and figures included.
        std::vector<std::string> args{"--drive", m_drive.path(), "--json", "--card", card};
        args.insert(args.end(), k.args.begin(), k.args.end());
        const ProgramResult run = runProgram(args);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        // The run must leave none of its work files behind on the drive.
        EXPECT_TRUE(std::filesystem::is_empty(m_drive.path()));
        const std::string bytes = bytesOf(card);
        ASSERT_TRUE(isPng(bytes));
        EXPECT_EQ(widthOf(bytes), 1920u) << "960 logical pixels at 200 %";
        std::string error;
        const std::optional<std::string> json = runJsonOfCard(bytes, error);
        ASSERT_TRUE(json) << error;
        // The printed JSON ends in a line feed that the card does not carry.
        EXPECT_EQ(*json + "\n", run.out);
        expectComparesAsItsJson(bytes, *json, file(k.kind));
    }
}

TEST_F(CardProgram, AKeptRunsCardCarriesItsKeptJson)
{
    const ProgramResult run =
        runProgram({"--drive", m_drive.path(), "--size", "10", "--tests", "read"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // The card is made from the history, not during the run, and the dark option must not change
    // what it carries.
    const std::string card = file("kept.png");
    const ProgramResult shown = runProgram({"--show", "1", "--card", card, "--card-dark"});
    ASSERT_EQ(shown.exitStatus, 0) << shown.err;
    EXPECT_EQ(shown.out, run.out) << "the report as before";
    const ProgramResult json = runProgram({"--show", "1", "--json"});
    std::string error;
    const std::optional<std::string> carried = runJsonOfCard(bytesOf(card), error);
    ASSERT_TRUE(carried) << error;
    EXPECT_EQ(*carried + "\n", json.out);
}

TEST_F(CardProgram, ADamagedCardOrAPlainPictureIsRefusedWithTheReason)
{
    const std::string card = file("card.png");
    ASSERT_EQ(runProgram({"--drive", m_drive.path(), "--size", "10", "--tests", "read", "--card",
                          card})
                  .exitStatus,
              0);
    std::string bytes = bytesOf(card);
    const size_t inRun = bytes.find("\"startedAt\"");
    ASSERT_NE(inRun, std::string::npos);
    // The key with its quotes takes 11 bytes, so offset 14 lies shortly after it. Flipping one bit
    // there keeps every length as it was, which leaves the checksum to show the change.
    bytes[inRun + 14] ^= 1;
    writeBytes(file("changed.png"), bytes);
    // The second operand, 1, is the run kept above, so only the first can be the reason for the
    // refusal.
    const ProgramResult changed = runProgram({"--compare", file("changed.png"), "1"});
    EXPECT_EQ(changed.exitStatus, 2);
    EXPECT_NE(changed.err.find("changed.png: a damaged result card: the CRC of its iTXt chunk "
                               "does not match its bytes"),
              std::string::npos)
        << changed.err;
    EXPECT_TRUE(changed.out.empty()) << changed.out;

    // The picture alone: the run's chunks taken out, its end kept.
    const std::string original = bytesOf(card);
    // A chunk starts with its 4-byte length, ahead of the type that is searched for. The last 12
    // bytes are the closing chunk: length, type and checksum without data. Joining the two parts
    // gives a whole picture without the run.
    const size_t chunks = original.find("iTXt") - 4;
    writeBytes(file("plain.png"),
               original.substr(0, chunks) + original.substr(original.size() - 12));
    const ProgramResult plain = runProgram({"--compare", file("plain.png"), "1"});
    EXPECT_EQ(plain.exitStatus, 2);
    EXPECT_NE(plain.err.find("plain.png: a picture, not a result card: it carries no run"),
              std::string::npos)
        << plain.err;
}

TEST_F(CardProgram, ACardThatCannotBeSavedIsSaidAndTheRunStillKept)
{
    // The target is an existing directory, so the card cannot be saved there. The run itself
    // succeeds, and the exit status is 1 rather than the 2 of the wrong usage below.
    const ProgramResult run = runProgram({"--drive", m_drive.path(), "--size", "10", "--tests",
                                          "read", "--card", m_files.path()});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("velmora-cli: the card was not written to " + m_files.path()),
              std::string::npos)
        << run.err;
    // The failed save must leave the directory in place, and --show must still find the run in the
    // history.
    EXPECT_TRUE(std::filesystem::is_directory(m_files.path()));
    EXPECT_EQ(runProgram({"--show", "1"}).exitStatus, 0);

    const struct {
        std::vector<std::string> args;
        const char* error;
    } misuse[] = {
        {{"--card-dark"}, "--card-dark needs --card"},
        {{"--history", "--card", "x.png"}, "--card applies to a run or --show"},
        {{"--card", ""}, "--card needs the name of a file"},
    };
    for (const auto& m : misuse) {
        const ProgramResult usage = runProgram(m.args);
        EXPECT_EQ(usage.exitStatus, 2) << m.error;
        EXPECT_NE(usage.err.find(m.error), std::string::npos) << usage.err;
    }
}

}  // namespace
}  // namespace velmora
