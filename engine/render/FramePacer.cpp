// FramePacer: a fixed schedule of frame deadlines, resynchronised after a stall.
#include "engine/render/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer(float fps) : targetFps(fps), next(Clock::now()), last(next) {}

void FramePacer::SetTargetFps(float fps) {
    targetFps = fps;
    next = Clock::now();
}

float FramePacer::WaitForNextFrame() {
#ifdef __EMSCRIPTEN__
    // A page cannot sleep: the browser calls each frame at its display's pace.
    const bool pace = false;
#else
    const bool pace = targetFps > 0.0f;
#endif
    if (pace && !started) {
        started = true;
        next = last = Clock::now();
        return 1.0f / targetFps;
    }
    if (pace) {
        auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
        next += period;
        auto now = Clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else if (now - next > period)
            next = now;  // stalled (loading, debugger): do not run a burst of unpaced frames
    }
    auto now = Clock::now();
    float elapsed = std::chrono::duration<float>(now - last).count();
    last = now;
    return elapsed;
}

}  // namespace engine
