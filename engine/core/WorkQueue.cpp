// WorkQueue: one lock over the queue and every job's state; the work itself runs outside it.
#include "engine/core/WorkQueue.h"

#include <algorithm>
#include <system_error>

namespace engine {

struct WorkQueue::Job {
    enum class State { Queued, Running, Done };
    std::function<void()> work;
    State state = State::Queued;
};

WorkQueue::WorkQueue(unsigned maxHelpers) : maxHelpers_(maxHelpers) {}

WorkQueue::~WorkQueue() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Helpers end only on an empty queue, and none is missing while jobs are queued.
    for (;;) {
        while (!queued_.empty() && queued_.front()->state != Job::State::Queued) queued_.pop_front();
        if (queued_.empty()) break;
        Ticket job = queued_.front();
        queued_.pop_front();
        Run(lock, *job);
    }
    ending_ = true;
    queuedOrEnding_.notify_all();
    changed_.wait(lock, [this] { return running_ == 0; });
    std::vector<std::thread> threads = std::move(threads_);
    lock.unlock();
    for (std::thread& t : threads) t.join();
}

WorkQueue& WorkQueue::Shared() {
#ifdef __EMSCRIPTEN__
    static WorkQueue queue(0);
#else
    // Its jobs so far are static batches' merges, a few tenths of a millisecond each, handed in one
    // by one as a scene starts: four helpers keep up with any scene, more only add threads.
    static WorkQueue queue(std::min(4u, std::max(std::thread::hardware_concurrency(), 2u) - 1));
#endif
    return queue;
}

WorkQueue::Ticket WorkQueue::Submit(std::function<void()> work) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back(job);
    if (queued_.size() <= free_) {
        queuedOrEnding_.notify_one();
    } else if (running_ < maxHelpers_) {
        // Join the helpers that have ended, so that the list stays as short as the bound.
        for (std::thread::id id : ended_) {
            auto t = std::find_if(threads_.begin(), threads_.end(),
                                  [id](const std::thread& t) { return t.get_id() == id; });
            t->join();  // it has returned from Work and needs nothing more of this queue
            threads_.erase(t);
        }
        ended_.clear();
        try {
            threads_.emplace_back([this] { Work(); });
            ++running_;
        } catch (const std::system_error&) {
            // No thread to be had: the job runs when it is waited for.
        }
    }
    return job;
}

void WorkQueue::Wait(const Ticket& job) {
    if (!job) return;
    std::unique_lock<std::mutex> lock(mutex_);
    if (job->state == Job::State::Queued) {
        // Left in the queue: the helper that reaches it passes it by.
        Run(lock, *job);
        return;
    }
    changed_.wait(lock, [&] { return job->state == Job::State::Done; });
}

unsigned WorkQueue::helpers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

void WorkQueue::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (queued_.empty() && !ending_) {
            ++free_;
            queuedOrEnding_.wait_for(lock, kLinger, [this] { return !queued_.empty() || ending_; });
            --free_;
        }
        if (queued_.empty()) break;
        Ticket job = std::move(queued_.front());
        queued_.pop_front();
        if (job->state != Job::State::Queued) continue;  // a waiter runs it
        Run(lock, *job);
    }
    --running_;
    ended_.push_back(std::this_thread::get_id());
    changed_.notify_all();
}

void WorkQueue::Run(std::unique_lock<std::mutex>& lock, Job& job) {
    job.state = Job::State::Running;
    lock.unlock();
    job.work();
    job.work = nullptr;  // what it captured goes now, not with the last ticket
    lock.lock();
    job.state = Job::State::Done;
    changed_.notify_all();
}

}  // namespace engine
