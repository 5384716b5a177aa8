// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A fourth kind of run, for the tests alone, brought by this folder and the
// one line that registers it: it writes a few small files in the work
// directory, timing each, and removes them. Two settings (how many files, how
// large) and two figures (KB/s, ms) make its entry; the runner, the history
// and the box after a run take it from there.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/byte_units.h"
#include "engine/platform/paths.h"
#include "engine/run/run_frame.h"
#include "kinds/progress_host.h"
#include "kinds/run_kind.h"

namespace velmora::test {

// Settings, records, run and history entry for timed small-file writes. kProbeKind makes a
// ProbeRun, whose run() calls runProbe; there ProbeBody does the writes inside runInFrame and
// appends one ProbeRecord per written file to the ProbeOutcome. Once that outcome is stored in the
// ProbeRun, its text output and ProbeJson both read it. The JSON keys ProbeJson writes are the
// same strings the settings and figures tables name, so the two sides must change together.
struct ProbeSettings {
    uint32_t files = 2;
    uint32_t kilobytes = 4;  // of each file
};

// One file that was written in full; a failed write leaves no record. `test` is the identifier and
// `name` the caption, both carrying the same number counted from 1.
struct ProbeRecord {
    std::string test;  // "file1"
    std::string name;  // "File 1"
    uint64_t bytes = 0;
    uint32_t elapsedMs = 0;
};

struct ProbeOutcome : RunEnd {
    std::vector<ProbeRecord> files;
};

// Keeps references to the settings and the outcome, so both must outlive the body; runProbe sees
// to that by holding the outcome as a local declared before it.
class ProbeBody final : public RunBody {
public:
    ProbeBody(const ProbeSettings& settings, ProbeOutcome& outcome)
        : m_settings(settings), m_outcome(outcome)
    {
    }

    void run(const RunScope& scope) override
    {
        Workspace& workspace = scope.workspace();
        // One buffer serves every file, so building it falls outside the timings. With the default
        // of 4 it holds 4096 bytes.
        const std::string data(m_settings.kilobytes * kKiB, 'p');
        const int count = static_cast<int>(m_settings.files);
        // A stop is looked at only between files: one already begun is still written, recorded and
        // removed.
        for (int i = 1; i <= count && !scope.stopRequested(); ++i) {
            const std::string name = "File " + std::to_string(i);
            const std::string path =
                joinPath(workspace.workDirectoryPath(), "VELMORA.P" + std::to_string(i));
            scope.testStarting(name, i, count);
            // Read after testStarting, so what the host does with that call is not counted in the
            // file's time.
            const uint32_t startMs = workspace.tick().nowMs();
            if (const Errno error =
                    workspace.files().writeWholeFileBuffered(path, data.data(), data.size());
                !error.ok()) {
                // The failure goes to the frame and the loop moves on to the next file, so with 2
                // files asked for and one failed, one record remains.
                scope.fail(path, error, "Cannot write the probe " + path);
                continue;
            }
            // The clock is read again here, before the file is deleted, so the removal is not part
            // of elapsedMs.
            m_outcome.files.push_back({"file" + std::to_string(i), name, data.size(),
                                       workspace.tick().nowMs() - startMs});
            (void)workspace.files().deleteFile(path);
        }
    }

private:
    const ProbeSettings& m_settings;
    ProbeOutcome& m_outcome;
};

inline ProbeOutcome runProbe(RunControls& controls, const std::string& driveRoot,
                             const RunSetting& setting, const ProbeSettings& settings)
{
    ProbeOutcome outcome;
    Workspace workspace(setting.files, setting.tick);
    ProbeBody body(settings, outcome);
    runInFrame(driveRoot, workspace, controls, setting, body, outcome);
    return outcome;
}

// Its members of the run's JSON, for the runner's runs and a window's alike.
class ProbeJson final : public RunJsonParts {
public:
    ProbeJson(const ProbeSettings& settings, const ProbeOutcome& outcome)
        : m_settings(settings), m_outcome(outcome)
    {
    }

    const char* profile() const override { return "probe"; }
    void writeRequest(Json& run) const override
    {
        run["files"] = m_settings.files;
        run["kilobytes"] = m_settings.kilobytes;
    }
    void writeRecords(Json& run) const override
    {
        Json files = Json::array();
        for (const ProbeRecord& file : m_outcome.files) {
            // The slowest rate the whole-millisecond timing allows.
            const double seconds = (file.elapsedMs + 1) / 1000.0;
            // KB here is 1000 bytes. A 4096-byte file timed at 3 ms counts as 0.004 s and gives
            // 1024 KB/s; at 0 ms it counts as 0.001 s and gives 4096, so the division never meets
            // a zero.
            files.push_back({{"test", file.test},
                             {"name", file.name},
                             {"bytes", file.bytes},
                             {"elapsedMs", file.elapsedMs},
                             {"kbPerSec",
                              jsonReal(static_cast<double>(file.bytes) / 1000 / seconds)}});
        }
        run["probes"] = std::move(files);
    }

private:
    const ProbeSettings m_settings;
    // A reference, unlike the copied settings: the object is built before the run, and this is how
    // it sees results stored later. The outcome must outlive it.
    const ProbeOutcome& m_outcome;
};

class ProbeRun final : public KindRunOf<ProbeSettings, ProbeOutcome> {
public:
    // m_json can bind to m_settings and m_outcome here because the base class that holds them is
    // constructed first.
    ProbeRun(const ProbeSettings& settings, const KindRunContext& context)
        : KindRunOf(settings, context), m_host(context.progress), m_json(m_settings, m_outcome)
    {
    }

    const RunJsonParts& json() const override { return m_json; }
    void run(const std::string& driveRoot) override
    {
        // Assigns into the existing m_outcome, so the reference m_json holds stays good and shows
        // the new records.
        m_outcome = runProbe(m_host, driveRoot, frameSetting(), m_settings);
    }
    void printText(std::ostream& out, std::ostream& lines) const override
    {
        for (const ProbeRecord& file : m_outcome.files) {
            lines << file.name << ' ' << file.elapsedMs << " ms\n";
            out << file.name << ' ' << file.bytes << " bytes\n";
        }
    }
    size_t testsSelected() const override { return m_settings.files; }
    size_t testsRecorded() const override { return m_outcome.files.size(); }

private:
    ProgressHost<RunControls> m_host;
    ProbeJson m_json;
};

// Each jsonKey matches a member ProbeJson::writeRequest writes. The lower bounds of 1 rule out a
// run without files and empty files.
inline const KindSetting kProbeSettings[] = {
    {.option = "--probe-files",
     .valueName = "N",
     .help = "probe: write N files, {range} (default {default})",
     .jsonKey = "files",
     .inKey = true,
     .range = {1, 8, "a whole number"},
     .apply = applyNumber<&ProbeSettings::files>,
     .shown = shownNumber<&ProbeSettings::files>},
    {.option = "--probe-kb",
     .valueName = "K",
     .help = "probe: of K KiB each, {range} (default {default})",
     .jsonKey = "kilobytes",
     .inKey = true,
     .range = {1, 64, "a whole number", "KiB"},
     .apply = applyNumber<&ProbeSettings::kilobytes>,
     .shown = shownNumber<&ProbeSettings::kilobytes>},
};

// The figure names are keys of the records in writeRecords. A shorter time is the better one,
// hence the flag on elapsedMs.
inline const KindFigure kProbeFigures[] = {
    {.figure = "kbPerSec", .unit = "KB/s", .label = "KB/s"},
    {.figure = "elapsedMs", .unit = "ms", .label = "ms", .higherIsBetter = false},
};

// The profile must equal ProbeJson::profile(), and figurePlace's "probes" is the array key
// writeRecords uses.
inline const RunKind kProbeKind{
    .profile = "probe",
    .caption = "Probe",
    .usage = "[--drive DIR] [--probe-files N] [--probe-kb K] [--json]",
    .profileHelp = "a few small files written, each timed",
    .outputHelp = "With --profile probe: a line per file on stdout, its time on stderr.",
    .settings = kProbeSettings,
    .figures = kProbeFigures,
    .figurePlace = {.tests = "probes"},
    .defaults = defaultSettings<ProbeSettings>,
    .makeRun = makeKindRun<ProbeRun, ProbeSettings>,
};

}  // namespace velmora::test
