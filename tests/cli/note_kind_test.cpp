// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A kind of run the product does not have goes through the run frame, the
// runner and the history without a line of either changing: its body, its
// record and its entry, registered by one line, are all it brings. One the
// history does not know is said, never dropped.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <sstream>

#include "cli/run_output.h"
#include "cli_dirs.h"
#include "engine/platform/tick_source.h"
#include "json_reader.h"
#include "kind_runner.h"
#include "kinds/kind_registry.h"
#include "tests/support/fakes.h"
#include "tests/support/note_kind.h"

namespace velmora::test {
namespace {

// The files and the clock the runner measures through, then the runner.
struct NoteParts {
    NoteParts()
    {
        tick.onRead = [](ManualTick& t) { t.advance(1); };
    }
    SystemFiles real;
    FaultyFiles files{real};
    ManualTick tick;
};
struct NoteRun : NoteParts, KindRunner {
    NoteRun() : KindRunner("notes", files, tick) {}
};

// The envelope every kind shares, in its order, around the kind's own members.
TEST(NoteKind, ItsRunGoesThroughTheFrameAndTheRunnersJsonEnvelope)
{
    const KindRegistration notes(kNoteKind);
    NoteRun run;
    run.context.progress = true;
    const std::string leftover = run.drive.path() + "/TRUSKEL.0000BEEF";
    ASSERT_EQ(::mkdir(leftover.c_str(), 0700), 0);
    const std::vector<std::string> before = treeSnapshot(run.drive.path());

    EXPECT_EQ(run.runKind({"--json"}), kExitOk) << run.err.str();

    const std::string err = run.err.str();
    EXPECT_NE(err.find("VELMORA.000 (1/3)\nVELMORA.001 (2/3)\nVELMORA.002 (3/3)\n"),
              std::string::npos)
        << err;
    const std::string text = run.out.str();
    size_t at = 0;
    for (const char* key : {"format", "profile", "drive", "count", "tested", "cancelled", "storage",
                            "notes", "failures", "leftovers"}) {
        const size_t found = text.find(std::string("\"") + key + "\":", at);
        ASSERT_NE(found, std::string::npos) << key << " missing or out of order in " << text;
        at = found;
    }
    const auto json = parseJson(text);
    ASSERT_TRUE(json) << text;
    EXPECT_EQ(json->at("profile").get<std::string>(), "notes");
    EXPECT_EQ(json->at("drive").get<std::string>(), run.drive.path());
    EXPECT_TRUE(json->at("tested").get<bool>());
    ASSERT_EQ(json->at("notes").size(), 3u);
    EXPECT_EQ(json->at("notes").at(2).at("name").get<std::string>(), "VELMORA.002");
    ASSERT_EQ(json->at("leftovers").size(), 1u);
    EXPECT_EQ(json->at("leftovers").at(0).at("path").get<std::string>(), leftover);
    EXPECT_NE(err.find("velmora-cli: left by an earlier run: " + leftover), std::string::npos);
    EXPECT_EQ(treeSnapshot(run.drive.path()), before);
}

// A failing body: the frame still removes the work directory, the runner
// names the failure, prints the kind's text and exits 1.
TEST(NoteKind, AFailureReachesTheRunnersLinesAndStatus)
{
    const KindRegistration notes(kNoteKind);
    NoteRun run;
    run.files.fault = [](Call call, const std::string& path, int) {
        return call == Call::WriteWholeFileBuffered && path.ends_with("VELMORA.001") ? ENOSPC : 0;
    };

    EXPECT_EQ(run.runKind({}), kExitFailed);

    EXPECT_EQ(run.out.str(), "VELMORA.000 6\nVELMORA.002 6\n");
    EXPECT_NE(run.err.str().find("velmora-cli: Cannot write the note "), std::string::npos)
        << run.err.str();
    EXPECT_NE(run.err.str().find("VELMORA.001: No space left on device\n"), std::string::npos)
        << run.err.str();
    EXPECT_NE(run.err.str().find("velmora-cli: 2 of 3 selected tests ran\n"), std::string::npos)
        << run.err.str();
    EXPECT_TRUE(treeSnapshot(run.drive.path()).empty());
}

// Kept with the figures and the key its entry names, listed, shown as it was
// printed, and compared with a run of the same settings but not, unasked,
// with one of others.
TEST(NoteKind, ItsRunsAreKeptShownAndComparedByTheirKey)
{
    const KindRegistration notes(kNoteKind);
    NoteRun run;
    ASSERT_EQ(run.runKind({}), kExitOk) << run.err.str();
    const std::string report = run.out.str();
    ASSERT_EQ(run.runKind({"--count", "3"}), kExitOk) << run.err.str();
    ASSERT_EQ(run.runKind({"--count", "2"}), kExitOk) << run.err.str();

    ASSERT_EQ(run.run({"--history", "--json"}), kExitOk) << run.err.str();
    const auto list = parseJson(run.out.str());
    ASSERT_TRUE(list) << run.out.str();
    ASSERT_EQ(list->at("runs").size(), 3u) << run.out.str();
    const auto& newest = list->at("runs").at(0);
    EXPECT_EQ(newest.at("kind").get<std::string>(), "notes");
    EXPECT_EQ(newest.at("comparisonKey").get<std::string>().rfind("notes {\"count\":2} | ", 0), 0u)
        << newest.at("comparisonKey");
    ASSERT_EQ(newest.at("figures").size(), 2u);
    EXPECT_EQ(newest.at("figures").at(1).at("test").get<std::string>(), "VELMORA.001");
    EXPECT_EQ(newest.at("figures").at(1).at("figure").get<std::string>(), "bytes");
    EXPECT_EQ(newest.at("figures").at(1).at("value").get<double>(), 6);

    ASSERT_EQ(run.run({"--show", "1"}), kExitOk) << run.err.str();
    EXPECT_EQ(run.out.str(), report);

    EXPECT_EQ(run.run({"--compare", "1", "2"}), kExitOk) << run.err.str();
    EXPECT_NE(run.out.str().find("VELMORA.002 bytes"), std::string::npos) << run.out.str();
    EXPECT_EQ(run.run({"--compare", "1", "3"}), kExitFailed);
    EXPECT_NE(run.err.str().find("these runs measured different things"), std::string::npos)
        << run.err.str();
}

// Not registered, the history cannot read the run: the runner says it was
// not kept and why, after its output, and its status stays the run's.
TEST(NoteKind, ARunOfAKindTheHistoryDoesNotKnowIsNamedNotDropped)
{
    NoteRun run;
    const std::unique_ptr<KindSettings> settings = kNoteKind.defaults();
    const KindRunContext runContext{run.files, run.tick};
    const std::unique_ptr<KindRun> notes = kNoteKind.makeRun(*settings, runContext);
    notes->run(run.drive.path());

    EXPECT_EQ(finishRun(CliOptions{}, run.drive.path(), *notes, run.context), kExitOk);

    EXPECT_NE(run.err.str().find(
                  "velmora-cli: this run was not kept: a run of an unknown kind \"notes\"\n"),
              std::string::npos)
        << run.err.str();
    EXPECT_EQ(run.run({"--history"}), kExitOk);
    EXPECT_NE(run.err.str().find("no runs kept"), std::string::npos) << run.err.str();
}

}  // namespace
}  // namespace velmora::test
