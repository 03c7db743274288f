// WorkQueue: jobs run in the order they came on at most a fixed number of helper threads. A helper
// starts when a job is queued and fewer than that many are running, and ends when the queue is
// empty, so a burst of work (a scene's static batches) never runs more threads than the machine
// has and an idle game keeps none. Waiting for a job no helper has taken yet runs it on the
// waiting thread, so a wait never idles behind a queue.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkQueue {
public:
    struct Job;
    using Ticket = std::shared_ptr<Job>;

    // maxHelpers 0: no helper ever starts, each job runs when it is waited for.
    explicit WorkQueue(unsigned maxHelpers);
    // Runs every job still queued, then joins the helpers.
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // The engine's queue: one helper per hardware thread but the caller's (at least one; none
    // in the browser build, which has no threads).
    static WorkQueue& Shared();

    // `work` must not throw.
    Ticket Submit(std::function<void()> work);
    // Returns once the job has run; what it wrote is visible to the caller then. A null ticket
    // and a job waited for before return at once.
    void Wait(const Ticket& job);

    unsigned maxHelpers() const { return maxHelpers_; }
    // Helpers running now (including any that have just found the queue empty and are ending).
    unsigned helpers() const;

private:
    void Work();
    static void Run(Job& job);

    const unsigned maxHelpers_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;  // a job done or a helper ended
    std::deque<Ticket> queued_;
    std::vector<std::thread> threads_;
    std::vector<std::thread::id> ended_;  // helpers that returned, not joined yet
    unsigned running_ = 0;
};

}  // namespace engine
