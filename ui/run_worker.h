// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A window's run (or its history's reading) on a worker thread: the worker
// reaches the window only through calls(), the window learns of the run's end
// from ended() once the worker is joined, and a run still going when the
// process ends under the window (Qt's X11 plugin calls exit() when the display
// connection breaks, its Wayland plugin _exit() after a last message) is
// stopped and joined first, so it removes its files.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include <QObject>

#include "ui/gui_call_queue.h"

namespace velmora {

class RunWorker : public QObject {
    Q_OBJECT

public:
    // What the process says on stderr when it ends under a job going on.
    enum class AtExit { SayTheRunStops, SayNothing };

    explicit RunWorker(QObject* parent = nullptr, AtExit atExit = AtExit::SayTheRunStops);
    // A run still going is stopped and waited for, serving its calls.
    ~RunWorker() override;

    // Runs `work` on a new thread unless a run is going; false when one is,
    // or when no thread could be made. `finished` runs on the owner's thread
    // after the worker is joined, before ended() is emitted.
    bool start(std::function<void()> work, std::function<void()> finished);
    bool busy() const { return m_busy.load(); }
    // The flag the run's tests read; stop() sets it, start() clears it.
    const std::atomic<bool>* cancelFlag() const { return &m_cancel; }
    // True when a stop had been asked already.
    bool stop() { return m_cancel.exchange(true); }
    // Keeps the event loop running until the current run (if any) has ended.
    void waitForEnd();
    // Waits for the current job without serving its calls, and drops its
    // end: for an owner that is going away, of a job that never calls it.
    void join();
    GuiCallQueue& calls() { return m_calls; }

signals:
    void ended();

private:
    void finish(uint64_t runId);
    // Stops and joins every worker's run: from an exit handler, or from Qt's
    // last message before it ends the process (ui/display_loss_messages).
    static void stopRunsAtExit();

    GuiCallQueue m_calls;
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
    uint64_t m_runId = 0;
    std::function<void()> m_finished;
    const AtExit m_atExit;
};

}  // namespace velmora
