// FramePacer: sleeps the frame loop to a target frame rate (vsync is off, so nothing else does).
#pragma once

#include <chrono>

namespace engine {

class FramePacer {
public:
    explicit FramePacer(float targetFps = 60.0f);

    // 0 or less disables pacing (run as fast as possible).
    void SetTargetFps(float fps);
    float TargetFps() const { return targetFps; }

    // Sleeps until the next frame is due and returns the real seconds since the previous call.
    // A loop that fell more than a frame behind restarts its schedule instead of racing to catch up.
    // The first paced call has nothing to wait for: it returns at once with one period (the time a
    // frame is meant to take; the pacer's creation is no frame), and the schedule starts there.
    float WaitForNextFrame();

private:
    using Clock = std::chrono::steady_clock;
    float targetFps;
    Clock::time_point next;
    Clock::time_point last;
    bool started = false;
};

}  // namespace engine
