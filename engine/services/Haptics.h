// Haptics: the stand-in for the outside haptics package. A desktop has no vibration motor, so each
// request is recorded (kind, real time) for tests and the debug overlay and goes nowhere else.
#pragma once

#include <vector>

#include "engine/services/HapticRequest.h"

namespace engine {

class Haptics {
public:
    void Play(int kind);
    const std::vector<HapticRequest>& Requests() const { return requests_; }
    void Clear() { requests_.clear(); }

    // Settings the game passes to the package at start-up; recorded only.
    void SetVibrationFallback(bool on) { vibrationFallback_ = on; }
    bool VibrationFallback() const { return vibrationFallback_; }
    void SetGamepadRumble(bool on) { gamepadRumble_ = on; }
    bool GamepadRumble() const { return gamepadRumble_; }

    static Haptics& Instance();
    void Reset();

private:
    std::vector<HapticRequest> requests_;
    bool vibrationFallback_ = false;
    bool gamepadRumble_ = false;
};

}  // namespace engine
