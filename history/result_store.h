// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The local history: every run kept in one SQLite file, written after the run.
// It never stands in the way of a run: a file that cannot be opened, written
// or read is said once (notices) and the run's own results go on; a damaged
// file is moved aside, kept, and a new one started. Reading takes no lock a
// writer holds. A file that is not a history of ours, or a link at its name,
// is never changed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/history_file.h"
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

// Reading opens the file as it is (a missing one is an empty history);
// keeping makes the folder and the file where they are missing, brings an
// older schema up to date and moves a damaged file aside.
enum class HistoryAccess { Read, Keep };

class ResultStore {
public:
    // Opens the file at `path`; waits up to busyTimeoutMs for another writer.
    explicit ResultStore(std::string path, HistoryAccess access = HistoryAccess::Keep,
                         int busyTimeoutMs = 10000);
    ~ResultStore();
    ResultStore(const ResultStore&) = delete;
    ResultStore& operator=(const ResultStore&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    // Open, or read where nothing has been kept yet.
    bool isUsable() const { return m_db != nullptr || m_nothingKept; }
    const std::string& path() const { return m_path; }
    // What the user should hear of: a file moved aside, a failure. Each once.
    const std::vector<std::string>& notices() const { return m_notices; }

    // Keeps a run; its id, or nullopt with a notice.
    std::optional<int64_t> keep(const RunSummary& summary, const std::string& source,
                                const std::string& report, const std::string& json);
    // Kept runs, newest first; of one drive root where it is not empty.
    std::vector<KeptRun> runs(const std::string& drive = {});
    std::optional<KeptRun> run(int64_t id);
    bool remove(int64_t id);
    // The runs with this comparison key, newest first.
    std::vector<KeptRun> runsWithKey(const std::string& key);

    static constexpr int kSchemaVersion = 4;
    // PRAGMA application_id of a history ("VLMR"); files of the first
    // versions have 0 and are told by their tables.
    static constexpr int32_t kApplicationId = 0x564C4D52;

private:
    enum class Opening { Opened, Refused, Damaged, Changed };
    void connect();
    bool movedAway() const;
    std::optional<int64_t> insertRun(const RunSummary& summary, const std::string& source,
                                     const std::string& report, const std::string& json);
    Opening openToKeep();
    Opening openToRead();
    Opening openFile(int flags, bool immutable = false);
    Opening checkFile();
    bool makeNewFile();
    bool prepareSchema();
    bool moveAside();
    void closeDb();
    void notice(const std::string& text);
    std::string shown(const std::string& path) const;
    std::vector<KeptRun> select(const std::string& where, const std::string& value, int64_t id);

    std::string m_path;      // as the user gave it, in every message
    std::string m_realPath;  // its folder's links resolved: the file opened, never through a link
    HistoryAccess m_access;
    int m_busyTimeoutMs;
    sqlite3* m_db = nullptr;
    int64_t m_version = 0;
    bool m_nothingKept = false;  // read where no history is yet
    FileIdentity m_identity;     // the file the connection is on
    std::vector<std::string> m_notices;
    std::string m_damage;     // what the check found wrong with the file, if it found anything
    std::string m_keepError;  // why the last insert failed
};

// $XDG_DATA_HOME/velmora/results.sqlite3, by default under ~/.local/share;
// empty when neither XDG_DATA_HOME nor HOME is set.
std::string defaultHistoryPath();
// VELMORA_NO_HISTORY=1 keeps every run out of the history.
bool historyDisabled();
// Why there is no history to read or keep runs in: what the environment says.
std::string noHistoryReason();

}  // namespace velmora
