// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The local history: every run kept in one SQLite file, written after the run.
// It never stands in the way of a run: a file that cannot be opened, written
// or read is said once (notices) and the run's own results go on; a damaged
// file is moved aside, kept, and a new one started.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/run_summary.h"

struct sqlite3;

namespace velmora {

// Where a kept run came from.
inline constexpr const char* kFromRunner = "runner";
inline constexpr const char* kFromWindow = "window";

struct KeptRun {
    int64_t id = 0;
    RunSummary summary;
    std::string source;  // kFromRunner or kFromWindow
    std::string report;  // the text the run showed, as it was
    std::string json;    // the run's whole JSON
};

class ResultStore {
public:
    // Opens (or creates) the file at `path`, making its folder; waits up to
    // busyTimeoutMs for another writer.
    explicit ResultStore(std::string path, int busyTimeoutMs = 10000);
    ~ResultStore();
    ResultStore(const ResultStore&) = delete;
    ResultStore& operator=(const ResultStore&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    const std::string& path() const { return m_path; }
    // What the user should hear of: a file moved aside, a failure. Each once.
    const std::vector<std::string>& notices() const { return m_notices; }

    // Keeps a run; its id, or nullopt with a notice.
    std::optional<int64_t> keep(const RunSummary& summary, const std::string& source, const std::string& report,
                                const std::string& json);
    // Kept runs, newest first; of one drive root where it is not empty.
    std::vector<KeptRun> runs(const std::string& drive = {});
    std::optional<KeptRun> run(int64_t id);
    bool remove(int64_t id);
    // The runs with this comparison key, newest first.
    std::vector<KeptRun> runsWithKey(const std::string& key);

    static constexpr int kSchemaVersion = 2;

private:
    bool open();
    bool prepareSchema();
    void moveAside(const std::string& why);
    void closeDb();
    void notice(const std::string& text);
    std::vector<KeptRun> select(const std::string& where, const std::string& value, int64_t id);

    std::string m_path;
    int m_busyTimeoutMs;
    sqlite3* m_db = nullptr;
    std::vector<std::string> m_notices;
    std::string m_damage;  // what the check found wrong with the file, if it found anything
};

// $XDG_DATA_HOME/velmora/results.sqlite3, by default under ~/.local/share;
// empty when neither XDG_DATA_HOME nor HOME is set.
std::string defaultHistoryPath();
// VELMORA_NO_HISTORY=1 keeps every run out of the history.
bool historyDisabled();

}  // namespace velmora
