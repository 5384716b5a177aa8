// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A fourth kind of run, brought by its own folder (tests/support/probe_kind)
// and the one line that registers it: the runner's help and usage errors
// name it, it runs and prints, and the history keeps, lists, shows and
// compares it like for like by its key, all from its entry.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_app.h"
#include "cli/cli_options.h"
#include "cli_dirs.h"
#include "engine/platform/tick_source.h"
#include "json_reader.h"
#include "kind_runner.h"
#include "kinds/kind_registry.h"
#include "tests/support/fakes.h"
#include "tests/support/probe_kind/probe_kind.h"

namespace velmora::test {
namespace {

// Registers an extra kind of run for as long as a runner object lives, then drives the command
// line in-process and reads its two output streams. The first test checks the text made from the
// kind's entry: help, option ranges and refusals. The second makes three runs and asks the history
// about them by number, so the order of its runs matters: 1 and 2 have the same settings and 3 has
// larger files. Files and clock are the system's own, so sizes are compared exactly but times are
// not.
struct ProbeParts {
    const KindRegistration registration{kProbeKind};  // the one line the kind needs
    SystemFiles files;
    SystemTick tick;
};
// Bases are built from left to right, so ProbeParts must stay first: the kind is registered and
// the files and clock exist before KindRunner's constructor receives them. They are also destroyed
// after it.
struct ProbeRunner : ProbeParts, KindRunner {
    ProbeRunner() : KindRunner("probe", files, tick) {}
};

TEST(ProbeKind, TheHelpAndTheUsageErrorsNameItFromItsEntry)
{
    ProbeRunner runner;
    const std::string help = usageText();
    // The leading spaces and line ends are part of each search, so the layout is checked along
    // with the words.
    for (const char* part : {
             "       velmora-cli --profile probe [--drive DIR] [--probe-files N] [--probe-kb K]"
             " [--json]\n",
             "  --profile classic|depth|sustained|verify|probe\n",
             "  --probe-files N   probe: write N files, 1 to 8 (default 2)\n",
             "  --probe-kb K      probe: of K KiB each, 1 to 64 (default 4)\n",
             "\nWith --profile probe: a line per file on stdout, its time on stderr.\n",
         })
        EXPECT_NE(help.find(part), std::string::npos) << part << " not in\n" << help;
    // What --profile says of every kind is laid out in lines again.
    std::string profiles = help.substr(help.find("  --profile classic"));
    // Cuts the text at the next option, which begins on a new line after two spaces.
    profiles = profiles.substr(0, profiles.find("\n  --"));
    // A wrapped line starts with a newline and 20 spaces, 21 characters in all, and each such
    // break becomes one space. The phrase below is then found wherever the help happens to wrap
    // it. Every pass removes a newline, so the loop ends.
    for (size_t at; (at = profiles.find("\n" + std::string(20, ' '))) != std::string::npos;)
        profiles.replace(at, 21, " ");
    EXPECT_NE(profiles.find("; or a few small files written, each timed"), std::string::npos)
        << profiles;

    // 9 and 0 lie one step outside the ranges 1 to 8 and 1 to 64. The cases also cover a value
    // given as the next argument and one joined with an equals sign.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--profile", "probe", "--probe-files", "9"},
         "--probe-files must be a whole number from 1 to 8"},
        {{"--profile", "probe", "--probe-kb=0"},
         "--probe-kb must be a whole number from 1 to 64 (KiB)"},
        {{"--probe-files", "2"}, "--probe-files needs --profile probe"},
        {{"--profile", "probe", "--seconds", "2"}, "--seconds does not apply to --profile probe"},
        {{"--profile", "fast"}, "--profile must be classic, depth, sustained, verify or probe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runner.run(c.args), kExitUsage) << c.message;
        // The message has to open stderr and fill its line, so neither text before it nor extra
        // words after it would pass.
        EXPECT_EQ(runner.err.str().rfind("velmora-cli: " + c.message + "\n", 0), 0u)
            << runner.err.str();
    }
}

TEST(ProbeKind, ItRunsAndIsKeptListedShownAndComparedByItsKey)
{
    ProbeRunner runner;
    ASSERT_EQ(runner.runKind({"--probe-files", "3"}), kExitOk) << runner.err.str();
    // No size was given, so the default of 4 KiB applies: 4 * 1024 = 4096 bytes a file. This
    // output carries no times and can be compared whole.
    EXPECT_EQ(runner.out.str(), "File 1 4096 bytes\nFile 2 4096 bytes\nFile 3 4096 bytes\n");
    EXPECT_EQ(runner.err.str().find("File 1 "), 0u) << runner.err.str();
    // The run must remove the files it wrote from the measured directory.
    EXPECT_TRUE(treeSnapshot(runner.drive.path()).empty());
    // Copied now because later runs replace the captured output; --show has to give it back
    // unchanged.
    const std::string report = runner.out.str();

    ASSERT_EQ(runner.runKind({"--probe-files", "3", "--json"}), kExitOk) << runner.err.str();
    const auto json = parseJson(runner.out.str());
    ASSERT_TRUE(json) << runner.out.str();
    EXPECT_EQ(json->at("profile").get<std::string>(), "probe");
    EXPECT_EQ(json->at("files").get<int>(), 3);
    EXPECT_EQ(json->at("kilobytes").get<int>(), 4);
    ASSERT_EQ(json->at("probes").size(), 3u);
    ASSERT_EQ(runner.runKind({"--probe-files", "3", "--probe-kb", "8"}), kExitOk)
        << runner.err.str();

    ASSERT_EQ(runner.run({"--history", "--json"}), kExitOk) << runner.err.str();
    const auto list = parseJson(runner.out.str());
    ASSERT_TRUE(list) << runner.out.str();
    ASSERT_EQ(list->at("runs").size(), 3u);
    // The list is newest first, so index 2 of the three is the first run, the one with 4 KiB
    // files.
    const auto& first = list->at("runs").at(2);
    EXPECT_EQ(first.at("kind").get<std::string>(), "probe");
    EXPECT_EQ(first.at("comparisonKey")
                  .get<std::string>()
                  .rfind("probe {\"files\":3,\"kilobytes\":4} | ", 0),
              0u)
        << first.at("comparisonKey");
    // Two figures for each of three files, a speed and then a time, make six. Index 1 is therefore
    // the first file's time, where lower is better.
    ASSERT_EQ(first.at("figures").size(), 6u);
    EXPECT_EQ(first.at("figures").at(1).at("figure").get<std::string>(), "elapsedMs");
    EXPECT_FALSE(first.at("figures").at(1).at("higherIsBetter").get<bool>());
    ASSERT_EQ(runner.run({"--history"}), kExitOk);
    EXPECT_NE(runner.out.str().find("  probe     "), std::string::npos) << runner.out.str();

    ASSERT_EQ(runner.run({"--show", "1"}), kExitOk) << runner.err.str();
    EXPECT_EQ(runner.out.str(), report);

    // Like for like: the two runs of three 4 KiB files; not the 8 KiB one, unasked.
    const int same = runner.run({"--compare", "1", "2"});
    // The system clock timed both runs, so their figures can differ; either status is accepted as
    // long as the rows are printed.
    EXPECT_TRUE(same == kExitOk || same == 3) << runner.err.str();
    for (const char* row : {"File 1 KB/s", "File 1 ms", "File 3 ms"})
        EXPECT_NE(runner.out.str().find(row), std::string::npos) << row << runner.out.str();
    // Runs 1 and 3 differ only in kilobytes, 4 against 8, which is enough to give them different
    // keys and have the comparison refused.
    EXPECT_EQ(runner.run({"--compare", "1", "3"}), kExitFailed);
    EXPECT_NE(runner.err.str().find("#3: probe {\"files\":3,\"kilobytes\":8}"), std::string::npos)
        << runner.err.str();
}

}  // namespace
}  // namespace velmora::test
