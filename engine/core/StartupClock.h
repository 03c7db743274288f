// StartupClock: named moments of the process's start, for measuring how long start-up takes.
// Marks are free when nothing asked for them (one relaxed load); safe to call from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::StartupClock {

struct Moment {
    std::string name;
    int64_t monotonicNs;  // CLOCK_MONOTONIC, comparable across processes on one machine
    int thread = 0;       // 0 for the thread that called Enable, then 1, 2, … in order of first mark
};

// Remembers this moment as the process's start ("main"); call first thing in main.
void Begin();
// Starts recording; the first mark is "main" (the moment of Begin, else of this call).
void Enable();
bool Enabled();
// Records `name` now (nothing unless enabled).
void Mark(const char* name);
std::vector<Moment> Moments();
// One line per mark: the name, milliseconds since "main", the monotonic nanoseconds and the thread.
std::string Format();

}  // namespace engine::StartupClock
