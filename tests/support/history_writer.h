// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Another connection in the middle of writing a history, as another program
// keeping a run would be: its write lock held (BEGIN IMMEDIATE, a change not
// yet committed) until released.

#include <sqlite3.h>

#include <string>

namespace velmora::test {

class HistoryWriter {
public:
    explicit HistoryWriter(const std::string& path)
    {
        m_holding = sqlite3_open(path.c_str(), &m_db) == SQLITE_OK &&
                    sqlite3_exec(m_db, "BEGIN IMMEDIATE; DELETE FROM figures", nullptr, nullptr,
                                 nullptr) == SQLITE_OK;
    }
    ~HistoryWriter()
    {
        release();
        sqlite3_close(m_db);
    }
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    bool holding() const { return m_holding; }
    // Rolls its change back, which lets the lock go.
    void release()
    {
        if (m_holding) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_holding = false;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_holding = false;
};

}  // namespace velmora::test
