// TweenClock: which time a transition runs on.
#pragma once

#include <cstdint>

namespace engine {

enum class TweenClock : uint8_t {
    Game,  // scaled frame time: stops when the time scale is 0
    Real,  // unscaled frame time: keeps running at time scale 0 (pause menus)
};

}  // namespace engine
