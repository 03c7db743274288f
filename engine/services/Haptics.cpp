// Haptics: request recording.
#include "engine/services/Haptics.h"

#include <chrono>

namespace engine {
namespace {

// Real time, not the world's clock: haptics fire on paused screens too, and tests need no world.
double RealSeconds() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Pins the clock's zero to process start rather than to the first request.
[[maybe_unused]] const double kStartPinned = RealSeconds();

}  // namespace

void Haptics::Play(int kind) { requests_.push_back({kind, RealSeconds()}); }

Haptics& Haptics::Instance() {
    static Haptics haptics;
    return haptics;
}

void Haptics::Reset() {
    requests_.clear();
    vibrationFallback_ = false;
    gamepadRumble_ = false;
}

}  // namespace engine
