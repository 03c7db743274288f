// WorkQueue: never more helpers than its bound, a wait for an untaken job runs it on the spot,
// and nothing submitted is lost when the queue goes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/WorkQueue.h"

namespace engine {
namespace {

// Holds the jobs that pass through it until opened.
class Gate {
public:
    void Pass() {
        std::unique_lock<std::mutex> lock(m_);
        ++waiting_;
        arrived_.notify_all();
        open_cv_.wait(lock, [this] { return open_; });
    }
    void WaitFor(int n) {
        std::unique_lock<std::mutex> lock(m_);
        arrived_.wait(lock, [&] { return waiting_ >= n; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(m_);
        open_ = true;
        open_cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable arrived_, open_cv_;
    int waiting_ = 0;
    bool open_ = false;
};

TEST(WorkQueue, ABurstRunsOnNoMoreHelpersThanTheBoundAndTheyEndWhenItIsDone) {
    WorkQueue queue(3);
    Gate gate;
    const std::thread::id self = std::this_thread::get_id();
    std::atomic<int> running{0}, peak{0}, ran{0};  // running and peak: on helpers
    std::mutex idsMutex;
    std::set<std::thread::id> ids;
    std::vector<WorkQueue::Ticket> jobs;
    for (int i = 0; i < 12; ++i)
        jobs.push_back(queue.Submit([&] {
            const bool helper = std::this_thread::get_id() != self;
            const int now = running += helper;
            for (int p = peak; now > p && !peak.compare_exchange_weak(p, now);) {
            }
            {
                std::lock_guard<std::mutex> lock(idsMutex);
                ids.insert(std::this_thread::get_id());
            }
            gate.Pass();
            running -= helper;
            ++ran;
        }));
    gate.WaitFor(3);  // every helper holds a job; the other nine wait in the queue
    EXPECT_EQ(queue.helpers(), 3u);
    gate.Open();
    for (int i = 11; i >= 0; --i) queue.Wait(jobs[i]);  // the last first: some run right here
    EXPECT_EQ(ran, 12);
    EXPECT_LE(peak, 3);
    EXPECT_LE(ids.size(), 4u);  // three helpers and this thread
    for (int tries = 0; queue.helpers() > 0 && tries < 5000; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(queue.helpers(), 0u) << "helpers outlive an empty queue";

    // A later burst starts helpers again.
    std::atomic<bool> again{false};
    WorkQueue::Ticket late = queue.Submit([&] { again = true; });
    queue.Wait(late);
    EXPECT_TRUE(again);
}

TEST(WorkQueue, WaitingForAJobNoHelperHasTakenRunsItOnTheWaitingThread) {
    WorkQueue queue(1);
    Gate gate;
    WorkQueue::Ticket first = queue.Submit([&] { gate.Pass(); });
    gate.WaitFor(1);  // the only helper is held
    std::thread::id ranOn;
    WorkQueue::Ticket second = queue.Submit([&] { ranOn = std::this_thread::get_id(); });
    queue.Wait(second);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    gate.Open();
    queue.Wait(first);
    queue.Wait(first);    // waiting again returns at once
    queue.Wait(nullptr);  // as does a null ticket
}

TEST(WorkQueue, WithoutHelpersJobsRunWhenWaitedForOrWhenTheQueueGoes) {
    std::vector<int> order;
    {
        WorkQueue queue(0);
        WorkQueue::Ticket a = queue.Submit([&] { order.push_back(1); });
        queue.Submit([&] { order.push_back(2); });
        queue.Submit([&] { order.push_back(3); });
        EXPECT_TRUE(order.empty());
        EXPECT_EQ(queue.helpers(), 0u);
        queue.Wait(a);
        EXPECT_EQ(order, std::vector<int>{1});
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace engine
