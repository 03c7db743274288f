// TweenPosition: moves its object between valueOut and valueIn, per axis, either to the values
// themselves or (relative) by them from the position it had when first needed. A UI element moves
// its anchored position (x and y; z is not used), anything else its local position.
//
// Differs from the other members: writing the current State again restarts the transition; with
// activeWhenIn every transition start activates the object (in and out), and without it an object
// that is not active in the scene jumps to the state with no transition and no event;
// ignoreStartState is authored.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "tween/TargetLookup.h"
#include "tween/TweenOptions.h"
#include "tween/TweenRules.h"
#include "tween/ValueTween.h"

namespace cuff {

class TweenPosition : public ValueTween<TweenPosition, engine::Vector3> {
public:
    bool startState = false;
    bool activeWhenIn = false;
    bool disactiveWhenOut = false;
    bool destroyWhenOut = false;
    bool x = true;
    bool y = true;
    bool z = true;
    bool relative = false;
    bool ignoreTimeScale = true;
    bool ignoreStartState = false;
    bool triggerOutWhenInComplete = false;

    float TimeIn() const { return timeIn; }
    void TimeIn(float v) { timeIn = v; }
    float TimeOut() const { return timeOut; }
    void TimeOut(float v) { timeOut = v; }

    static constexpr TweenOptions kOptions{.startState = true,
                                           .ignoreStartState = true,
                                           .activeWhenIn = true,
                                           .disactiveWhenOut = true,
                                           .destroyWhenOut = true,
                                           .triggerOutWhenInComplete = true,
                                           .ignoreTimeScale = true};
    static constexpr TweenRules kRules{
        .guard = false,
        .activation = TweenRules::Activation::Always,
        .inactiveSkip = TweenRules::InactiveSkip::UnlessActiveWhenIn,
    };

    static void Reflect(engine::TypeBuilder<TweenPosition>& t);

private:
    friend class ValueTween<TweenPosition, engine::Vector3>;
    void Write(const engine::Vector3& v);

    engine::Vector3 originPos{};
    bool originPosSetted = false;
    TargetLookup<engine::RectTransform> rectTransform;
};

}  // namespace cuff
