// DevOverlay: what --dev shows over the game (drawn by the engine's DebugOverlay): frame time and
// fps, milliseconds per frame phase, draw calls, live objects, rigid bodies, contacts per step,
// running tweens, audio voices in use, and the crowd's kind, hit points, shield and target. It sits
// inside the safe area, so a simulated notch never covers it.
#pragma once

#include <chrono>

#include "engine/core/World.h"
#include "engine/render/DebugOverlay.h"

namespace engine {
class Renderer;
}

namespace cuff {

class DevOverlay {
public:
    explicit DevOverlay(engine::World& world) : world_(world) {}

    // Seconds the UI took to lay out and draw this frame (measured by the app around it).
    void SetUiSeconds(double s) { uiSeconds_ = s; }
    // Builds and queues the overlay; an overlay callback of the render system.
    void Draw(engine::Renderer& r);

private:
    engine::World& world_;
    engine::DebugOverlay imgui_;
    std::chrono::steady_clock::time_point last_{};
    double frameSeconds_ = 0, smoothed_ = 0;
    double uiSeconds_ = 0, lastUiSeconds_ = 0, ownSeconds_ = 0;
};

}  // namespace cuff
