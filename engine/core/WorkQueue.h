// WorkQueue: jobs run in the order they came on at most a fixed number of helper threads. A helper
// starts when a job is queued and no helper is free, up to that number, and ends once the queue has
// been empty for a moment (kLinger), so work that comes in a trickle (a scene's static batches,
// one as each starts) reuses one or two threads, a burst never runs more threads than the machine
// has, and an idle game keeps none. Waiting for a job no helper has taken yet runs it on the
// waiting thread, so a wait never idles behind a queue.
#pragma once

#include <chrono>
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
    static constexpr std::chrono::milliseconds kLinger{20};

    // maxHelpers 0: no helper ever starts, each job runs when it is waited for.
    explicit WorkQueue(unsigned maxHelpers);
    // Runs every job still queued, then joins the helpers.
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // The engine's queue: up to four helpers, never more than the hardware threads but the
    // caller's (at least one; none in the browser build, which has no threads).
    static WorkQueue& Shared();

    // `work` must not throw.
    Ticket Submit(std::function<void()> work);
    // Returns once the job has run; what it wrote is visible to the caller then. A null ticket
    // and a job waited for before return at once.
    void Wait(const Ticket& job);

    unsigned maxHelpers() const { return maxHelpers_; }
    // Helpers alive now, free ones included.
    unsigned helpers() const;

private:
    void Work();
    // Runs a job taken off the queue outside the lock (held on entry and on return).
    void Run(std::unique_lock<std::mutex>& lock, Job& job);

    const unsigned maxHelpers_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;         // a job done or a helper ended
    std::condition_variable queuedOrEnding_;  // for free helpers
    std::deque<Ticket> queued_;
    std::vector<std::thread> threads_;
    std::vector<std::thread::id> ended_;  // helpers that returned, not joined yet
    unsigned running_ = 0;
    unsigned free_ = 0;  // helpers waiting for a job
    bool ending_ = false;
};

}  // namespace engine
