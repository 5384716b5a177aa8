// Functions handed from a worker thread run on the queue's own thread, in
// order, and a Call returns only once its function has run.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

#include "dialog_support.h"
#include "ui/gui_call_queue.h"

namespace velmora::testing {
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
        queue.Post([&] { order.push_back(1); });
        answer = queue.CallFor([&] {
            ranOnOwner = QThread::currentThread() == owner;
            order.push_back(2);
            return 42;
        });
        queue.Post([&] { order.push_back(3); });
        workerDone = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return workerDone.load() && order.size() == 3; }));
    worker.join();

    EXPECT_EQ(answer, 42);
    EXPECT_TRUE(ranOnOwner);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(GuiCallQueueTest, CallOnTheOwnerThreadRunsAtOnce)
{
    GuiCallQueue queue;
    EXPECT_EQ(queue.CallFor([] { return 7; }), 7);
}

}  // namespace
}  // namespace velmora::testing
