// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The history window's readings and deletions, on a worker thread so the
// window never waits on the database: one job at a time, what is asked
// meanwhile done in the next; every job ends with a fresh reading, handed to
// the window's thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "history/result_store.h"
#include "ui/run_worker.h"

namespace velmora {

struct HistoryReading {
    std::vector<KeptRun> runs;         // newest first
    std::vector<std::string> notices;  // the store's, and a deletion's that failed
};

class HistoryReader {
public:
    // `arrived` gets each reading on the owner's thread.
    HistoryReader(std::string storePath, std::function<void(HistoryReading)> arrived);
    // Waits for the job going on (a deletion may wait for another writer);
    // what was asked and not begun is dropped, and nothing more arrives.
    ~HistoryReader();
    HistoryReader(const HistoryReader&) = delete;
    HistoryReader& operator=(const HistoryReader&) = delete;

    void read();
    // Deletes the runs, then reads.
    void remove(const std::vector<int64_t>& ids);
    // Whether a reading is yet to arrive.
    bool busy() const { return m_running || m_readAsked; }
    // The runs being deleted or asked to be, for the window to say.
    const std::vector<int64_t>& deleting() const { return m_deleting; }

private:
    void startNext();

    std::string m_storePath;
    std::function<void(HistoryReading)> m_arrived;
    RunWorker m_worker{nullptr, RunWorker::AtExit::SayNothing};
    bool m_running = false;
    bool m_readAsked = false;
    std::vector<int64_t> m_toDelete;  // asked, not begun
    std::vector<int64_t> m_deleting;  // begun and asked
};

}  // namespace velmora
