// TweenSize: the per-axis write of the size delta.
#include "tween/TweenSize.h"

#include "tween/TargetLookup.h"

namespace cuff {

void TweenSize::Write(const engine::Vector2& v) {
    engine::RectTransform* rt = rectTransform.Get(*this);
    // Leaves before the origin is taken, so the origin always comes from a real rectangle, at the
    // first relative write that finds one.
    if (!rt) return;
    engine::Vector2 s = rt->sizeDelta();
    // With a width of 200 and the default values, a relative tween runs from 250 (200 + 50) out to
    // 300 (200 + 100) in.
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
    t.Field(CUFF_MEMBER(TweenSize, startState))
        .Field(CUFF_MEMBER(TweenSize, activeWhenIn))
        .Field(CUFF_MEMBER(TweenSize, disactiveWhenOut))
        .Field(CUFF_MEMBER(TweenSize, destroyWhenOut))
        .Field(CUFF_MEMBER(TweenSize, x))
        .Field(CUFF_MEMBER(TweenSize, y))
        .Field(CUFF_MEMBER(TweenSize, relative))
        .Field(CUFF_MEMBER(TweenSize, ignoreTimeScale))
        .Field(CUFF_MEMBER(TweenSize, triggerOutWhenInComplete));
}

}  // namespace cuff
