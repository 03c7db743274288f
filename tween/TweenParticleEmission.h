// TweenParticleEmission: fades the emission of the particle system on its object in and out
// through its rate-over-time multiplier (bursts are untouched). The system is found at creation;
// without one nothing is written, but transitions run and events are raised.
//
// Writing the current State again does nothing; activeWhenIn activates the object only when going
// in; the start state (in by default) is always applied before the first frame; the out completion
// deactivates / destroys before it raises onOutComplete.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "tween/TweenOptions.h"
#include "tween/TweenRules.h"
#include "tween/ValueTween.h"

namespace cuff {

class TweenParticleEmission : public ValueTween<TweenParticleEmission, float> {
    using Body = ValueTween<TweenParticleEmission, float>;

public:
    TweenParticleEmission() {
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

    using Body::SetValue;
    using Body::Switch;

    static constexpr TweenOptions kOptions{.startState = true,
                                           .activeWhenIn = true,
                                           .disactiveWhenOut = true,
                                           .destroyWhenOut = true,
                                           .triggerOutWhenInComplete = true,
                                           .ignoreTimeScale = true};
    static constexpr TweenRules kRules{
        .guard = true,
        .activation = TweenRules::Activation::GoingIn,
        .inactiveSkip = TweenRules::InactiveSkip::Never,
        .outOrder = TweenRules::OutOrder::CleanUpThenEvent,
    };

    static void Reflect(engine::TypeBuilder<TweenParticleEmission>& t);

protected:
    void Awake() override;

private:
    friend Body;
    void Write(const float& v);

    engine::Ref<engine::ParticleSystem> ps;  // looked up once, at creation
};

}  // namespace cuff
