// TweenIntensity: the write of the light's intensity.
#include "tween/TweenIntensity.h"

#include "tween/TargetLookup.h"

namespace cuff {

void TweenIntensity::Write(const float& v) {
    engine::Light* l = light.Get(*this);
    if (!l) return;
    l->intensity = origin.Apply(v, false, multiplier, [l] { return l->intensity; });
}

void TweenIntensity::Reflect(engine::TypeBuilder<TweenIntensity>& t) {
    ReflectCommon(t);
    t.Field("startState", &TweenIntensity::startState)
        .Field("activeWhenIn", &TweenIntensity::activeWhenIn)
        .Field("disactiveWhenOut", &TweenIntensity::disactiveWhenOut)
        .Field("destroyWhenOut", &TweenIntensity::destroyWhenOut)
        .Field("triggerOutWhenInComplete", &TweenIntensity::triggerOutWhenInComplete)
        .Field("ignoreTimeScale", &TweenIntensity::ignoreTimeScale)
        .Field("multiplier", &TweenIntensity::multiplier)
        .Method("SetValueIn", &TweenIntensity::SetValueIn)
        .Method("SetValueOut", &TweenIntensity::SetValueOut)
        .Call("Switch", engine::CallArg::Kind::None,
              [](TweenIntensity& m, const engine::CallArg&) { m.Switch(); })
        .Call("SetValue", engine::CallArg::Kind::Float,
              [](TweenIntensity& m, const engine::CallArg& a) { m.SetValue(a.f); });
}

}  // namespace cuff
