// TweenIntensity: the write of the light's intensity.
#include "tween/TweenIntensity.h"

#include "tween/TargetLookup.h"

namespace cuff {

// Sets the light's intensity for each value the shared tween body produces, finding the light on
// demand so that one added later still works.
void TweenIntensity::Write(const float& v) {
    engine::Light* l = light.Get(*this);
    if (!l) return;
    // Scaling from the recorded origin keeps writes from compounding: with an origin of 2, writing
    // 0.5 twice gives 1 both times, not 1 and then 0.5. The fixed false turns off the relative
    // mode; without multiplier the origin is never recorded.
    l->intensity = origin.Apply(v, false, multiplier, [l] { return l->intensity; });
}

void TweenIntensity::Reflect(engine::TypeBuilder<TweenIntensity>& t) {
    ReflectCommon(t);
    t.Field(CUFF_MEMBER(TweenIntensity, startState))
        .Field(CUFF_MEMBER(TweenIntensity, activeWhenIn))
        .Field(CUFF_MEMBER(TweenIntensity, disactiveWhenOut))
        .Field(CUFF_MEMBER(TweenIntensity, destroyWhenOut))
        .Field(CUFF_MEMBER(TweenIntensity, triggerOutWhenInComplete))
        .Field(CUFF_MEMBER(TweenIntensity, ignoreTimeScale))
        .Field(CUFF_MEMBER(TweenIntensity, multiplier))
        .Method(CUFF_MEMBER(TweenIntensity, SetValueIn))
        .Method(CUFF_MEMBER(TweenIntensity, SetValueOut))
        .Call("Switch", engine::CallArg::Kind::None,
              [](TweenIntensity& m, const engine::CallArg&) { m.Switch(); })
        .Call("SetValue", engine::CallArg::Kind::Float,
              [](TweenIntensity& m, const engine::CallArg& a) { m.SetValue(a.f); });
}

}  // namespace cuff
