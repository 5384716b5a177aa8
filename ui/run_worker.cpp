// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/run_worker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <QEventLoop>

#include "ui/display_loss_messages.h"

namespace velmora {

namespace {

// The workers alive, for the exit hook.
std::mutex& liveMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<RunWorker*>& live()
{
    static std::vector<RunWorker*> workers;
    return workers;
}

}  // namespace

RunWorker::RunWorker(QObject* parent, AtExit atExit) : QObject(parent), m_atExit(atExit)
{
    {
        std::lock_guard lock(liveMutex());
        live().push_back(this);
    }
    // Registered after the list and its mutex exist, so the hook runs before
    // they are destroyed at exit.
    static const bool exitHookRegistered = std::atexit(&RunWorker::stopRunsAtExit) == 0;
    (void)exitHookRegistered;
    DisplayLossMessages::install(&RunWorker::stopRunsAtExit);
}

RunWorker::~RunWorker()
{
    stop();
    waitForEnd();
    std::lock_guard lock(liveMutex());
    std::erase(live(), this);
}

// The owner's thread is in exit(): it serves the workers no more.
void RunWorker::stopRunsAtExit()
{
    std::lock_guard lock(liveMutex());
    for (RunWorker* worker : live()) {
        if (!worker->m_thread.joinable()) continue;
        if (worker->m_atExit == AtExit::SayTheRunStops)
            std::fputs(
                "velmora: the display went away during a run: stopping it and removing its files\n",
                stderr);
        worker->stop();
        worker->m_calls.abandon();
        worker->m_thread.join();
    }
}

bool RunWorker::start(std::function<void()> work, std::function<void()> finished)
{
    if (m_busy.load()) return false;
    // A run that has ended while its end is still queued is finished first.
    if (m_thread.joinable()) finish(m_runId);
    m_busy.store(true);
    m_cancel.store(false);
    m_finished = std::move(finished);
    const uint64_t runId = ++m_runId;
    try {
        // The busy flag is cleared last; after that the worker touches
        // nothing of its owner.
        m_thread = std::thread([this, runId, work = std::move(work)] {
            work();
            m_calls.post([this, runId] { finish(runId); });
            m_busy.store(false);
        });
    } catch (const std::system_error&) {
        m_busy.store(false);
        return false;
    }
    return true;
}

void RunWorker::finish(uint64_t runId)
{
    if (runId != m_runId || !m_thread.joinable()) return;
    m_thread.join();
    const std::function<void()> finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished) finished();
    emit ended();
}

void RunWorker::join()
{
    if (m_thread.joinable()) m_thread.join();
    m_finished = nullptr;  // the end still queued finds no thread and does nothing
}

void RunWorker::waitForEnd()
{
    while (m_thread.joinable()) {
        QEventLoop loop;
        connect(this, &RunWorker::ended, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

}  // namespace velmora
