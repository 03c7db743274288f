/*
 * Collects named steady-clock readings in one list that a mutex guards. Begin only stores a time;
 * Enable empties the list, seeds it with "main" and then raises the flag that Mark tests before
 * doing any work. Format works on the copy Moments returns, so the lock is not held while text is
 * built.
 */
#include "engine/core/StartupClock.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace engine::StartupClock {

namespace {
std::atomic<bool> enabled{false};
std::mutex mutex;
std::vector<Moment> marks;
// 0 stands for "Begin was not called"; Enable then takes its own time.
int64_t beginNs = 0;
int threads = 0;  // numbers handed out so far (under the mutex)
thread_local int threadNumber = -1;

int64_t NowNs() {
    // steady_clock is CLOCK_MONOTONIC with glibc, so a parent process can line its own clock up.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

void Begin() { beginNs = NowNs(); }

void Enable() {
    std::lock_guard<std::mutex> lock(mutex);
    marks.clear();
    threadNumber = 0;
    threads = 1;
    marks.push_back({"main", beginNs ? beginNs : NowNs(), 0});
    enabled.store(true, std::memory_order_relaxed);
}

bool Enabled() { return enabled.load(std::memory_order_relaxed); }

void Mark(const char* name) {
    if (!Enabled()) return;
    // Read before the lock, so waiting for another thread does not add to the recorded time.
    int64_t now = NowNs();
    std::lock_guard<std::mutex> lock(mutex);
    // -1 means this thread has no number yet.
    if (threadNumber < 0) threadNumber = threads++;
    marks.push_back({name, now, threadNumber});
}

std::vector<Moment> Moments() {
    std::lock_guard<std::mutex> lock(mutex);
    return marks;
}

std::string Format() {
    std::vector<Moment> all = Moments();
    std::string out;
    char line[160];
    for (const Moment& m : all) {
        std::snprintf(line, sizeof line, "%s %.3f %lld %d\n", m.name.c_str(),
                      double(m.monotonicNs - all.front().monotonicNs) / 1e6, static_cast<long long>(m.monotonicNs),
                      m.thread);
        out += line;
    }
    return out;
}

}  // namespace engine::StartupClock
