// Tweenable: the two-state contract shared by the tween members that derive from it. Scene events
// and UI code can drive any of them through this base without knowing the member.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "tween/StartStateType.h"

namespace cuff {

class Tweenable : public engine::Component {
public:
    using StartStateType = cuff::StartStateType;

    // True when in; it takes the target state when a transition starts, not when it ends.
    virtual bool State() const = 0;
    // Starts the transition toward v (whether writing the current state restarts it is per member).
    virtual void State(bool v) = 0;
    // Toward the in / out state with a transition; nothing when already in / out.
    virtual void In() = 0;
    virtual void Out() = 0;
    // Replays the whole transition from the opposite value, whatever the current state.
    virtual void ForceIn() = 0;
    virtual void ForceOut() = 0;

    static void Reflect(engine::TypeBuilder<Tweenable>& t);
};

}  // namespace cuff
