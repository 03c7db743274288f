// HapticRequest: one recorded haptics request.
#pragma once

namespace engine {

struct HapticRequest {
    int kind = 0;         // the game's haptic type, passed through unchanged
    double realTime = 0;  // seconds of real (unscaled, wall) time since the process started
};

}  // namespace engine
