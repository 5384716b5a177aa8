// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A third kind of run that exists only in the tests, to show what a kind of
// run adds on the run frame: one body (it writes a few small note files in
// the work directory, records each and removes them again), one record and
// one outcome. Its renderers live in the tests of the runner and the window.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/paths.h"
#include "engine/run/run_frame.h"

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

}  // namespace velmora::test
