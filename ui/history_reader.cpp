// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/history_reader.h"

#include <memory>
#include <utility>

namespace velmora {

namespace {

// On the worker: deleting opens the history to change it, reading never waits for a writer.
HistoryReading deleteThenRead(const std::string& storePath, const std::vector<int64_t>& ids)
{
    HistoryReading reading;
    std::vector<std::string> deleted;
    if (!ids.empty()) {
        ResultStore store(storePath);
        for (const int64_t id : ids) store.remove(id);
        deleted = store.notices();
    }
    ResultStore store(storePath, HistoryAccess::Read);
    if (store.isOpen()) reading.runs = store.runs();
    reading.notices = store.notices();
    reading.notices.insert(reading.notices.end(), deleted.begin(), deleted.end());
    return reading;
}

}  // namespace

HistoryReader::HistoryReader(std::string storePath, std::function<void(HistoryReading)> arrived)
    : m_storePath(std::move(storePath)), m_arrived(std::move(arrived))
{
}

HistoryReader::~HistoryReader()
{
    m_worker.join();
}

void HistoryReader::read()
{
    m_readAsked = true;
    startNext();
}

void HistoryReader::remove(const std::vector<int64_t>& ids)
{
    m_toDelete.insert(m_toDelete.end(), ids.begin(), ids.end());
    m_deleting.insert(m_deleting.end(), ids.begin(), ids.end());
    read();
}

void HistoryReader::startNext()
{
    if (m_running || !m_readAsked) return;
    m_running = true;
    m_readAsked = false;
    auto reading = std::make_shared<HistoryReading>();
    auto job = [reading, path = m_storePath, ids = std::exchange(m_toDelete, {})] {
        *reading = deleteThenRead(path, ids);
    };
    auto handBack = [this, reading] {
        m_running = false;
        m_deleting = m_toDelete;  // those done are done; those asked meanwhile go next
        startNext();
        m_arrived(std::move(*reading));
    };
    if (m_worker.start(job, handBack)) return;
    job();  // no thread to be had: done here rather than not at all
    handBack();
}

}  // namespace velmora
