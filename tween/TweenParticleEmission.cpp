// TweenParticleEmission: the write of the emission's rate-over-time multiplier.
#include "tween/TweenParticleEmission.h"

#include "engine/core/GameObject.h"

namespace cuff {

// The particle system is looked up before the base Awake, so any write from there on already has
// its target. This is the only lookup: a system added to the object later is not picked up.
void TweenParticleEmission::Awake() {
    ps = GetComponent<engine::ParticleSystem>();
    Body::Awake();
}

void TweenParticleEmission::Write(const float& v) {
    if (engine::ParticleSystem* p = ps.get()) p->emission.rateOverTimeMultiplier = v;
}

// Switch and SetValue are inherited from ValueTween and are bound through lambdas taking this
// class; SetValue passes on the call's float argument.
void TweenParticleEmission::Reflect(engine::TypeBuilder<TweenParticleEmission>& t) {
    ReflectCommon(t);
    t.Field(CUFF_MEMBER(TweenParticleEmission, startState))
        .Field(CUFF_MEMBER(TweenParticleEmission, activeWhenIn))
        .Field(CUFF_MEMBER(TweenParticleEmission, disactiveWhenOut))
        .Field(CUFF_MEMBER(TweenParticleEmission, destroyWhenOut))
        .Field(CUFF_MEMBER(TweenParticleEmission, triggerOutWhenInComplete))
        .Field(CUFF_MEMBER(TweenParticleEmission, ignoreTimeScale))
        .Call("Switch", engine::CallArg::Kind::None,
              [](TweenParticleEmission& m, const engine::CallArg&) { m.Switch(); })
        .Call("SetValue", engine::CallArg::Kind::Float,
              [](TweenParticleEmission& m, const engine::CallArg& a) { m.SetValue(a.f); });
}

}  // namespace cuff
