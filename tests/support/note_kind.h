// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A kind of run that exists only in the tests, to show what a kind of run
// adds on the run frame: one body (it writes a few small note files in the
// work directory, records each and removes them again), one record, one
// outcome, and its entry (its setting, its figure, its JSON and text), which
// a test registers to run it through the runner and keep it in the history.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/paths.h"
#include "engine/run/run_frame.h"
#include "kinds/progress_host.h"
#include "kinds/run_kind.h"

namespace velmora::test {

struct NoteRecord {
    std::string name;  // "VELMORA.000"
    uint64_t bytes = 0;
};

struct NoteOutcome : RunEnd {
    std::vector<NoteRecord> notes;
};

class NoteBody final : public RunBody {
public:
    NoteBody(int count, NoteOutcome& outcome) : m_count(count), m_outcome(outcome) {}

    void run(const RunScope& scope) override
    {
        Workspace& workspace = scope.workspace();
        for (int i = 0; i < m_count && !scope.stopRequested(); ++i) {
            const std::string name = "VELMORA.00" + std::to_string(i);
            const std::string path = joinPath(workspace.workDirectoryPath(), name);
            const std::string text = "note " + std::to_string(i);
            scope.testStarting(name, i + 1, m_count);
            if (const Errno error =
                    workspace.files().writeWholeFileBuffered(path, text.data(), text.size());
                !error.ok()) {
                scope.fail(path, error, "Cannot write the note " + path);
                continue;
            }
            m_outcome.notes.push_back({name, text.size()});
            (void)workspace.deleteFile(path);
        }
    }

private:
    const int m_count;
    NoteOutcome& m_outcome;
};

// A run of `count` notes on driveRoot.
inline NoteOutcome runNotes(RunControls& controls, const std::string& driveRoot,
                            const RunSetting& setting, int count)
{
    NoteOutcome outcome;
    Workspace workspace(setting.files, setting.tick);
    NoteBody body(count, outcome);
    runInFrame(driveRoot, workspace, controls, setting, body, outcome);
    return outcome;
}

struct NoteSettings {
    uint32_t count = 3;
};

// The runner's run of notes: its JSON members and a line per note.
class NoteRun final : public KindRunOf<NoteSettings, NoteOutcome>, public RunJsonParts {
public:
    NoteRun(const NoteSettings& settings, const KindRunContext& context)
        : KindRunOf(settings, context), m_host(context.progress)
    {
    }

    const RunJsonParts& json() const override { return *this; }
    void run(const std::string& driveRoot) override
    {
        m_outcome = runNotes(m_host, driveRoot, frameSetting(), static_cast<int>(m_settings.count));
    }
    void printText(std::ostream& out, std::ostream&) const override
    {
        for (const NoteRecord& note : m_outcome.notes)
            out << note.name << ' ' << note.bytes << '\n';
    }
    size_t testsSelected() const override { return m_settings.count; }
    size_t testsRecorded() const override { return m_outcome.notes.size(); }

    const char* profile() const override { return "notes"; }
    void writeRequest(Json& run) const override { run["count"] = m_settings.count; }
    void writeRecords(Json& run) const override
    {
        Json notes = Json::array();
        for (const NoteRecord& note : m_outcome.notes)
            notes.push_back({{"name", note.name}, {"bytes", note.bytes}});
        run["notes"] = std::move(notes);
    }

private:
    ProgressHost<RunControls> m_host;
};

inline const KindSetting kNoteSettings[] = {
    {.option = "--count",
     .valueName = "N",
     .help = "notes: write N notes, {range} (default {default})",
     .jsonKey = "count",
     .inKey = true,
     .range = {1, 9, "a whole number"},
     .apply = applyNumber<&NoteSettings::count>,
     .shown = shownNumber<&NoteSettings::count>},
};

inline const KindFigure kNoteFigures[] = {
    {.figure = "bytes", .unit = "bytes", .label = "bytes"},
};

inline const RunKind kNoteKind{
    .profile = "notes",
    .caption = "Notes",
    .usage = "[--drive DIR] [--count N] [--json]",
    .profileHelp = "a few notes written and removed",
    .settings = kNoteSettings,
    .figures = kNoteFigures,
    .figurePlace = {.tests = "notes", .testKey = "name", .captionKey = "name"},
    .defaults = defaultSettings<NoteSettings>,
    .makeRun = makeKindRun<NoteRun, NoteSettings>,
};

}  // namespace velmora::test
