// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Carries functions from a worker thread to the thread that owns the queue
// (the window's thread) and runs them there: call waits until its function
// has run, the counterpart of a sent window message; post does not wait.
//
// This is the one way a worker reaches the window. The hand-over is a
// mutex-guarded list, a condition variable the caller waits on, and an
// eventfd watched by the owner's event loop; so every loop that thread runs
// serves the calls, the nested ones of the about box, the print dialog and
// the message boxes included, and ThreadSanitizer sees every hand-over
// (nothing passes through Qt's own blocking queued connections).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <type_traits>
#include <vector>

#include <QObject>

#include "engine/platform/descriptor.h"

class QSocketNotifier;

namespace velmora {

class GuiCallQueue : public QObject {
    Q_OBJECT

public:
    explicit GuiCallQueue(QObject* parent = nullptr);
    ~GuiCallQueue() override;

    // On the owner's thread the function simply runs.
    void call(const std::function<void()>& function);
    void post(std::function<void()> function);
    // For an owner thread that will serve no more calls (the process is
    // exiting under it, perhaps from inside a call's function): the calls
    // waiting are let go without running, the calls whose functions are
    // running are let go too, and later calls and posts are dropped; a call
    // for a result then gives the result type's default.
    void abandon();

    template <typename Function>
    auto callFor(Function&& function) -> decltype(function())
    {
        using Result = decltype(function());
        if constexpr (std::is_void_v<Result>) {
            call(function);
        } else {
            Result result{};
            call([&] { result = function(); });
            return result;
        }
    }

private:
    struct Waiter {
        bool done = false;
    };
    struct Item {
        std::function<void()> function;
        Waiter* waiter = nullptr;  // null for a posted function
    };

    // False when the queue is abandoned and the item dropped.
    bool enqueue(Item item);
    void runPending();

    Descriptor m_eventFd;
    QSocketNotifier* m_notifier = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_ran;
    std::deque<Item> m_items;
    // The waiters of the calls whose functions run now, innermost last (a
    // function may serve further calls in a nested event loop).
    std::vector<Waiter*> m_running;
    bool m_abandoned = false;
};

}  // namespace velmora
