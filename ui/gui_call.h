#pragma once
// Runs a function on the thread of a QObject and waits until it has run: how
// the run's worker reads and changes the window. Called on that thread
// itself, the function simply runs.

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <type_traits>
#include <utility>

namespace velmora {

// Tells the race detector what the blocking queued call guarantees: all the
// caller did before the call happens before the function, and the function
// happens before the caller goes on. Qt's own waiting is invisible to it.
void MarkHandOver(const void* token);
void MarkTakeOver(const void* token);

template <typename Function>
std::invoke_result_t<Function&> CallOnThreadOf(QObject* context, Function&& function)
{
    using Result = std::invoke_result_t<Function&>;
    if (QThread::currentThread() == context->thread()) return function();

    if constexpr (std::is_void_v<Result>) {
        int token = 0;
        MarkHandOver(&token);
        QMetaObject::invokeMethod(
            context,
            [&] {
                MarkTakeOver(&token);
                function();
                MarkHandOver(&token);
            },
            Qt::BlockingQueuedConnection);
        MarkTakeOver(&token);
    } else {
        Result result{};
        int token = 0;
        MarkHandOver(&token);
        QMetaObject::invokeMethod(
            context,
            [&] {
                MarkTakeOver(&token);
                result = function();
                MarkHandOver(&token);
            },
            Qt::BlockingQueuedConnection);
        MarkTakeOver(&token);
        return result;
    }
}

}  // namespace velmora
