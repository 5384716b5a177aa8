// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// Functions handed from a worker thread run on the queue's own thread, in
// order, and a Call returns only once its function has run, also while the
// window thread sits in the nested loop of a modal box.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dialog_support.h"
#include "output/qt_about_dialog.h"
#include "output/qt_printing.h"
#include "ui/gui_call_queue.h"

namespace velmora::test {
namespace {

TEST(GuiCallQueueTest, WorkerCallsRunOnTheOwnerThreadInOrder)
{
    GuiCallQueue queue;
    QThread* const owner = QThread::currentThread();
    std::vector<int> order;  // touched on the owner thread only
    std::atomic<bool> workerDone{false};
    int answer = 0;
    bool ranOnOwner = false;

    std::thread worker([&] {
        queue.post([&] { order.push_back(1); });
        answer = queue.callFor([&] {
            ranOnOwner = QThread::currentThread() == owner;
            order.push_back(2);
            return 42;
        });
        queue.post([&] { order.push_back(3); });
        workerDone = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return workerDone.load() && order.size() == 3; }));
    worker.join();

    EXPECT_EQ(answer, 42);
    EXPECT_TRUE(ranOnOwner);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(GuiCallQueueTest, CallOnTheOwnerThreadRunsAtOnce)
{
    GuiCallQueue queue;
    EXPECT_EQ(queue.callFor([] { return 7; }), 7);
}

// The process exiting under the window thread, the thread serves no more
// calls: a worker's call returns without its function running, and so does a
// call whose function is running when the exit comes (the window thread then
// never returns to it), so the exit can join the worker.
TEST(GuiCallQueueTest, AbandonedQueueLetsWaitingAndRunningCallsGo)
{
    const struct {
        const char* name;
        bool fromInsideTheFunction;
    } cases[] = {
        {"a call waiting to be served", false},
        {"the call whose function is running", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GuiCallQueue queue;
        std::atomic<bool> entered{false};
        std::atomic<bool> returned{false};
        bool returnedWhileRunning = false;  // written by the window thread
        std::thread worker([&] {
            queue.call([&] {
                entered = true;
                queue.abandon();
                // The window thread stays here as in exit(): the call must
                // return without this function returning.
                QElapsedTimer guard;
                guard.start();
                while (!returned.load() && guard.elapsed() < 5000) QThread::msleep(5);
                returnedWhileRunning = returned.load();
            });
            returned = true;
            queue.post([] { ADD_FAILURE() << "a post after abandon() ran"; });
        });
        if (c.fromInsideTheFunction) {
            pumpUntil([&] { return returned.load(); }, 10000);
        } else {
            QThread::msleep(50);  // the call is queued and waiting
            queue.abandon();
        }
        worker.join();
        EXPECT_TRUE(returned.load());
        EXPECT_EQ(entered.load(), c.fromInsideTheFunction);
        EXPECT_EQ(returnedWhileRunning, c.fromInsideTheFunction);
        QCoreApplication::processEvents();
    }
}

// What the window thread saw of a worker's Call made while a modal box was open.
struct NestedCallSeen {
    bool ran = false;
    bool ranOnOwner = false;
    std::string modalClass;  // the modal box open while the function ran
    bool returnedWhileOpen = false;
};

// Opens the box through `open` (which returns once the box is closed). Once
// the box is the active modal window, a worker makes one Call; the box is
// closed when that Call has returned, or after a hang guard.
NestedCallSeen callWhileModal(GuiCallQueue& queue, const std::function<void()>& open)
{
    QThread* const owner = QThread::currentThread();
    NestedCallSeen seen;  // written by the owner thread only
    std::atomic<bool> callReturned{false};
    std::thread worker;
    QElapsedTimer guard;
    guard.start();
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* const modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        if (!worker.joinable()) {
            worker = std::thread([&] {
                queue.call([&] {
                    seen.ran = true;
                    seen.ranOnOwner = QThread::currentThread() == owner;
                    if (QWidget* open = QApplication::activeModalWidget()) {
                        seen.modalClass = open->metaObject()->className();
                    }
                });
                callReturned = true;
            });
            return;
        }
        if (callReturned || guard.elapsed() > 20000) {
            seen.returnedWhileOpen = callReturned;
            watcher.stop();
            modal->close();
        }
    });
    watcher.start(20);
    open();
    watcher.stop();
    // A Call the nested loop never served is served here, so the worker can end.
    EXPECT_TRUE(pumpUntil([&] { return !worker.joinable() || callReturned.load(); }));
    if (worker.joinable()) worker.join();
    return seen;
}

TEST(GuiCallQueueTest, WorkerCallsAreServedInsideTheWindowThreadsNestedLoops)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    GuiCallQueue queue;
    const struct {
        const char* box;
        std::function<void()> open;
        const char* modalClass;
    } cases[] = {
        {"about box", [&] { showAboutBox(&window); }, "velmora::AboutDialog"},
    // Qt's print dialog watches the file system from a thread of its own, which
    // the race detector cannot follow inside the uninstrumented Qt libraries.
#if !defined(__SANITIZE_THREAD__)
        {"print dialog", [&] { printReportWithDialog(&window, "VELMORA report\r\n"); },
         "QPrintDialog"},
#endif
        {"message box",
         [&] {
             QMessageBox box(QMessageBox::Warning, QStringLiteral("VELMORA"),
                             QStringLiteral("A run failed"), QMessageBox::Ok, &window);
             box.exec();
         },
         "QMessageBox"},
    };
    for (const auto& c : cases) {
        const NestedCallSeen seen = callWhileModal(queue, c.open);
        EXPECT_TRUE(seen.ran) << c.box;
        EXPECT_TRUE(seen.ranOnOwner) << c.box;
        EXPECT_EQ(seen.modalClass, c.modalClass) << c.box << ": the call ran inside the box's loop";
        EXPECT_TRUE(seen.returnedWhileOpen)
            << c.box << ": the worker's Call returned before the box closed";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.box;
    }
}

}  // namespace
}  // namespace velmora::test
