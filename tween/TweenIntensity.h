// TweenIntensity: brightens or dims the light on its object between valueOut and valueIn; with
// multiplier the intensity written is the value times the light's intensity at the first write.
// Without a light it writes nothing but still runs its transitions and raises its events.
//
// Writing the current State again does nothing; activeWhenIn activates the object at every start,
// in or out; the start state (in by default) is always applied before the first frame; the out
// completion deactivates / destroys before it raises onOutComplete.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Light.h"
#include "tween/OriginValue.h"
#include "tween/TargetLookup.h"
#include "tween/TweenOptions.h"
#include "tween/TweenRules.h"
#include "tween/ValueTween.h"

namespace cuff {

class TweenIntensity : public ValueTween<TweenIntensity, float> {
    using Body = ValueTween<TweenIntensity, float>;

public:
    TweenIntensity() {
        valueIn = 1;
        valueOut = 0;
        timeIn = timeOut = 1;
    }

    bool startState = true;
    bool activeWhenIn = false;
    bool disactiveWhenOut = false;
    bool destroyWhenOut = false;
    bool triggerOutWhenInComplete = false;
    bool ignoreTimeScale = true;
    bool multiplier = false;

    using Body::SetValue;
    using Body::Switch;
    // Jump the intensity to valueIn / valueOut; state stays as it is.
    void SetValueIn() { SetValue(valueIn); }
    void SetValueOut() { SetValue(valueOut); }

    static constexpr TweenOptions kOptions{.startState = true,
                                           .activeWhenIn = true,
                                           .disactiveWhenOut = true,
                                           .destroyWhenOut = true,
                                           .triggerOutWhenInComplete = true,
                                           .ignoreTimeScale = true};
    static constexpr TweenRules kRules{
        .guard = true,
        .activation = TweenRules::Activation::Always,
        .inactiveSkip = TweenRules::InactiveSkip::Never,
        .outOrder = TweenRules::OutOrder::CleanUpThenEvent,
    };

    static void Reflect(engine::TypeBuilder<TweenIntensity>& t);

private:
    friend Body;
    void Write(const float& v);

    TargetLookup<engine::Light> light;
    OriginValue origin;
};

}  // namespace cuff
