// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A kind of run the product does not have goes through the run frame and the
// runner's output without a line of either changing: its body, its record
// and this renderer are all it brings.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <sstream>

#include "cli/run_output.h"
#include "cli_dirs.h"
#include "engine/platform/tick_source.h"
#include "json_reader.h"
#include "tests/support/fakes.h"
#include "tests/support/local_disk_stack.h"
#include "tests/support/note_kind.h"

namespace velmora::test {
namespace {

// The runner's part for notes: one JSON member and a line per note.
class NotePrinter final : public RunJsonParts, public RunPrinter {
public:
    NotePrinter(const NoteOutcome& outcome, size_t selected)
        : m_outcome(outcome), m_selected(selected)
    {
    }

    const char* profile() const override { return "notes"; }
    void writeRequest(Json& run) const override { run["count"] = m_selected; }
    void writeRecords(Json& run) const override
    {
        Json notes = Json::array();
        for (const NoteRecord& note : m_outcome.notes)
            notes.push_back({{"name", note.name}, {"bytes", note.bytes}});
        run["notes"] = std::move(notes);
    }
    void printText(CliContext& context) const override
    {
        for (const NoteRecord& note : m_outcome.notes)
            context.out << note.name << ' ' << note.bytes << '\n';
    }
    size_t testsSelected() const override { return m_selected; }
    size_t testsRecorded() const override { return m_outcome.notes.size(); }

private:
    const NoteOutcome& m_outcome;
    const size_t m_selected;
};

class NoControls final : public RunControls {
public:
    void enableControls(bool enable) override { log.push_back(enable ? "enable 1" : "enable 0"); }
    void testStarting(const std::string& name, int number, int count) override
    {
        log.push_back(name + " " + std::to_string(number) + "/" + std::to_string(count));
    }
    std::vector<std::string> log;
};

struct NoteRun {
    NoteRun()
    {
        tick.onRead = [](ManualTick& t) { t.advance(1); };
    }

    // The runner's end of a run of three notes; the exit status.
    int finish(bool json)
    {
        const RunSetting setting{files, tick, nullptr, localDiskStack};
        outcome = runNotes(controls, dir.path(), setting, 3);
        CliOptions options;
        options.json = json;
        const NotePrinter printer(outcome, 3);
        return finishRun(options, dir.path(), outcome, printer, printer, context);
    }

    CliTempDir dir;
    SystemFiles real;
    FaultyFiles files{real};
    ManualTick tick;
    NoControls controls;
    NoteOutcome outcome;
    std::ostringstream out, err;
    CliContext context{out, err, files, tick};
};

// The envelope every kind shares, in its order, around the kind's own members.
TEST(NoteKind, ItsRunGoesThroughTheFrameAndTheRunnersJsonEnvelope)
{
    NoteRun run;
    const std::string leftover = run.dir.path() + "/TRUSKEL.0000BEEF";
    ASSERT_EQ(::mkdir(leftover.c_str(), 0700), 0);
    const std::vector<std::string> before = treeSnapshot(run.dir.path());

    EXPECT_EQ(run.finish(true), kExitOk) << run.err.str();

    EXPECT_EQ(run.controls.log,
              (std::vector<std::string>{"enable 0", "VELMORA.000 1/3", "VELMORA.001 2/3",
                                        "VELMORA.002 3/3", "enable 1"}));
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
    EXPECT_EQ(json->at("drive").get<std::string>(), run.dir.path());
    EXPECT_TRUE(json->at("tested").get<bool>());
    ASSERT_EQ(json->at("notes").size(), 3u);
    EXPECT_EQ(json->at("notes").at(2).at("name").get<std::string>(), "VELMORA.002");
    ASSERT_EQ(json->at("leftovers").size(), 1u);
    EXPECT_EQ(json->at("leftovers").at(0).at("path").get<std::string>(), leftover);
    EXPECT_NE(run.err.str().find("velmora-cli: left by an earlier run: " + leftover),
              std::string::npos);
    EXPECT_EQ(treeSnapshot(run.dir.path()), before);
}

// A failing body: the frame still removes the work directory, the runner
// names the failure, prints the kind's text and exits 1.
TEST(NoteKind, AFailureReachesTheRunnersLinesAndStatus)
{
    NoteRun run;
    run.files.fault = [](Call call, const std::string& path, int) {
        return call == Call::WriteWholeFileBuffered && path.ends_with("VELMORA.001") ? ENOSPC : 0;
    };

    EXPECT_EQ(run.finish(false), kExitFailed);

    EXPECT_EQ(run.out.str(), "VELMORA.000 6\nVELMORA.002 6\n");
    EXPECT_NE(run.err.str().find("velmora-cli: Cannot write the note "), std::string::npos)
        << run.err.str();
    EXPECT_NE(run.err.str().find("VELMORA.001: No space left on device\n"), std::string::npos)
        << run.err.str();
    EXPECT_NE(run.err.str().find("velmora-cli: 2 of 3 selected tests ran\n"), std::string::npos)
        << run.err.str();
    EXPECT_TRUE(treeSnapshot(run.dir.path()).empty());
}

}  // namespace
}  // namespace velmora::test
