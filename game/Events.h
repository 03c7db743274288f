// Events: names for the named-event bus.
#pragma once

#include <string>

namespace cuff {

struct Events {
    static inline const std::string GAME_STATE_CHANGED = "game_state_changed";
    static inline const std::string INPUT_POINTER_DOWN = "input_pointer_down";
    static inline const std::string INPUT_POINTER_UP = "input_pointer_up";
    static inline const std::string INPUT_POINTER_MOVE = "input_pointer_move";
};

}  // namespace cuff
