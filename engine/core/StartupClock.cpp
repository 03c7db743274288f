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
int64_t beginNs = 0;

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
    marks.push_back({"main", beginNs ? beginNs : NowNs()});
    enabled.store(true, std::memory_order_relaxed);
}

bool Enabled() { return enabled.load(std::memory_order_relaxed); }

void Mark(const char* name) {
    if (!Enabled()) return;
    int64_t now = NowNs();
    std::lock_guard<std::mutex> lock(mutex);
    marks.push_back({name, now});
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
        std::snprintf(line, sizeof line, "%s %.3f %lld\n", m.name.c_str(),
                      double(m.monotonicNs - all.front().monotonicNs) / 1e6, static_cast<long long>(m.monotonicNs));
        out += line;
    }
    return out;
}

}  // namespace engine::StartupClock
