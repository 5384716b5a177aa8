// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/gui_call_queue.h"

#include <QSocketNotifier>
#include <QThread>

#include <cerrno>

#include <sys/eventfd.h>
#include <unistd.h>

namespace velmora {

GuiCallQueue::GuiCallQueue(QObject* parent)
    : QObject(parent), m_eventFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!m_eventFd.valid()) return;  // woken through Qt's own queue instead
    m_notifier = new QSocketNotifier(m_eventFd.fd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &GuiCallQueue::runPending);
}

GuiCallQueue::~GuiCallQueue()
{
    // As a child it would otherwise be deleted by ~QObject, which runs after the members,
    // m_eventFd among them, are gone.
    delete m_notifier;  // before the descriptor it watches is closed
}

void GuiCallQueue::call(const std::function<void()>& function)
{
    if (QThread::currentThread() == thread()) {
        function();
        return;
    }
    // Lives on the caller's stack while m_items or m_running points to it, so call must not return
    // before done is set. A dropped item has nobody to set it, hence no wait in that case.
    Waiter waiter;
    if (!enqueue(Item{function, &waiter})) return;
    std::unique_lock lock(m_mutex);
    m_ran.wait(lock, [&waiter] { return waiter.done; });
}

void GuiCallQueue::post(std::function<void()> function)
{
    enqueue(Item{std::move(function), nullptr});
}

void GuiCallQueue::abandon()
{
    std::lock_guard lock(m_mutex);
    m_abandoned = true;
    for (const Item& item : m_items) {
        if (item.waiter) item.waiter->done = true;
    }
    m_items.clear();
    // When such a function returns later, runPending sees m_abandoned and touches neither the
    // waiter nor this emptied list.
    for (Waiter* waiter : m_running) waiter->done = true;
    m_running.clear();
    m_ran.notify_all();
}

bool GuiCallQueue::enqueue(Item item)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_abandoned) return false;
        m_items.push_back(std::move(item));
    }
    if (!m_eventFd.valid()) {
        QMetaObject::invokeMethod(this, &GuiCallQueue::runPending, Qt::QueuedConnection);
        return true;
    }
    const uint64_t one = 1;
    while (write(m_eventFd.fd(), &one, sizeof one) < 0 && errno == EINTR) {
    }
    return true;
}

void GuiCallQueue::runPending()
{
    // One read sets the counter back to zero however many writes it holds, so the loop below must
    // drain the whole list. An item added after the empty check is written for after this read and
    // wakes the event loop again.
    uint64_t count = 0;
    while (m_eventFd.valid() && read(m_eventFd.fd(), &count, sizeof count) < 0 && errno == EINTR) {
    }
    for (;;) {
        Item item;
        {
            std::lock_guard lock(m_mutex);
            if (m_items.empty()) return;
            item = std::move(m_items.front());
            m_items.pop_front();
            if (item.waiter) m_running.push_back(item.waiter);
        }
        // Run without the mutex held: the function may post, or open a nested event loop that
        // comes back into runPending.
        item.function();
        if (item.waiter) {
            std::lock_guard lock(m_mutex);
            // Once abandoned, the waiter was let go and its caller may be gone.
            if (!m_abandoned) {
                item.waiter->done = true;
                m_running.pop_back();
            }
            m_ran.notify_all();
        }
    }
}

}  // namespace velmora
