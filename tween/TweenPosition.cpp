// TweenPosition: the per-axis write of the anchored position (UI elements) or the local position.
#include "tween/TweenPosition.h"

#include "engine/core/Transform.h"
#include "tween/TargetLookup.h"

namespace cuff {

void TweenPosition::Write(const engine::Vector3& v) {
    engine::RectTransform* rt = rectTransform.Get(*this);
    engine::Transform& t = transform();
    // The origin is taken once, before the first relative write changes anything, and each later
    // write adds to it rather than to the current position. With an origin x of 10, values 0, 2
    // and 5 give 10, 12 and 15 with no build-up.
    if (relative && !originPosSetted) {
        if (rt) {
            const engine::Vector2 a = rt->anchoredPosition();
            // An anchored position has no z, and the UI branch below never reads originPos.z, so 0
            // is only a filler.
            originPos = {a.x, a.y, 0};
        } else {
            originPos = t.localPosition();
        }
        originPosSetted = true;
    }
    if (rt) {
        // Read afresh on each write, so an axis whose flag is cleared keeps whatever other code
        // last gave it.
        engine::Vector2 a = rt->anchoredPosition();
        if (x) a.x = relative ? originPos.x + v.x : v.x;
        if (y) a.y = relative ? originPos.y + v.y : v.y;
        rt->anchoredPosition(a);
        // A UI element is done here; its local position must not be written as well.
        return;
    }
    engine::Vector3 p = t.localPosition();
    if (x) p.x = relative ? originPos.x + v.x : v.x;
    if (y) p.y = relative ? originPos.y + v.y : v.y;
    if (z) p.z = relative ? originPos.z + v.z : v.z;
    t.localPosition(p);
}

void TweenPosition::Reflect(engine::TypeBuilder<TweenPosition>& t) {
    ReflectCommon(t);
    t.Field(CUFF_MEMBER(TweenPosition, startState))
        .Field(CUFF_MEMBER(TweenPosition, activeWhenIn))
        .Field(CUFF_MEMBER(TweenPosition, disactiveWhenOut))
        .Field(CUFF_MEMBER(TweenPosition, destroyWhenOut))
        .Field(CUFF_MEMBER(TweenPosition, x))
        .Field(CUFF_MEMBER(TweenPosition, y))
        .Field(CUFF_MEMBER(TweenPosition, z))
        .Field(CUFF_MEMBER(TweenPosition, relative))
        .Field(CUFF_MEMBER(TweenPosition, ignoreTimeScale))
        .Field(CUFF_MEMBER(TweenPosition, ignoreStartState))
        .Field(CUFF_MEMBER(TweenPosition, triggerOutWhenInComplete));
}

}  // namespace cuff
