// TweenSize: the per-axis write of the size delta.
#include "tween/TweenSize.h"

#include "tween/TargetLookup.h"

namespace cuff {

void TweenSize::Write(const engine::Vector2& v) {
    engine::RectTransform* rt = rectTransform.Get(*this);
    if (!rt) return;
    engine::Vector2 s = rt->sizeDelta();
    if (relative && !originSet) {
        origin = s;
        originSet = true;
    }
    if (x) s.x = relative ? origin.x + v.x : v.x;
    if (y) s.y = relative ? origin.y + v.y : v.y;
    rt->sizeDelta(s);
}

void TweenSize::Reflect(engine::TypeBuilder<TweenSize>& t) {
    ReflectCommon(t);
    t.Field("startState", &TweenSize::startState)
        .Field("activeWhenIn", &TweenSize::activeWhenIn)
        .Field("disactiveWhenOut", &TweenSize::disactiveWhenOut)
        .Field("destroyWhenOut", &TweenSize::destroyWhenOut)
        .Field("x", &TweenSize::x)
        .Field("y", &TweenSize::y)
        .Field("relative", &TweenSize::relative)
        .Field("ignoreTimeScale", &TweenSize::ignoreTimeScale)
        .Field("triggerOutWhenInComplete", &TweenSize::triggerOutWhenInComplete);
}

}  // namespace cuff
