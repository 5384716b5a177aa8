#pragma once
// Carries functions from a worker thread to the thread that owns the queue
// (the window's thread) and runs them there: Call waits until its function
// has run, the counterpart of a sent window message; Post does not wait.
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

#include <QObject>

class QSocketNotifier;

namespace velmora {

class GuiCallQueue : public QObject {
    Q_OBJECT

public:
    explicit GuiCallQueue(QObject* parent = nullptr);
    ~GuiCallQueue() override;

    // On the owner's thread the function simply runs.
    void Call(const std::function<void()>& function);
    void Post(std::function<void()> function);

    template <typename Function>
    auto CallFor(Function&& function) -> decltype(function())
    {
        using Result = decltype(function());
        if constexpr (std::is_void_v<Result>) {
            Call(function);
        } else {
            Result result{};
            Call([&] { result = function(); });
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

    void Enqueue(Item item);
    void RunPending();

    int m_eventFd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_ran;
    std::deque<Item> m_items;
};

}  // namespace velmora
