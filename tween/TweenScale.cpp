// TweenScale: the per-axis write of the local scale, and the parent row's rebuild.
#include "tween/TweenScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace cuff {

// The row must be known before the base Awake, because kRules has the start state applied there
// and that write may already need to rebuild it. Only the direct parent is examined, and only
// once, so moving the object to another parent later doesn't change layoutGroup.
void TweenScale::Awake() {
    rectTransform = GetComponent<engine::RectTransform>();
    if (rectTransform)
        if (engine::Transform* parent = transform().parent())
            if (parent->gameObject()->GetComponent<engine::HorizontalLayoutGroup>())
                layoutGroup = parent->gameObject()->GetComponent<engine::RectTransform>();
    ValueTween::Awake();
}

void TweenScale::Write(const engine::Vector3& v) {
    engine::Transform& t = transform();
    // Relative means added, not multiplied: an origin of 2 and a value of 1 give 3. With the
    // default valueIn, z gets 0 added and so stays at its origin.
    if (relative && !originSet) {
        origin = t.localScale();
        originSet = true;
    }
    engine::Vector3 s = t.localScale();
    if (x) s.x = relative ? origin.x + v.x : v.x;
    if (y) s.y = relative ? origin.y + v.y : v.y;
    if (z) s.z = relative ? origin.z + v.z : v.z;
    t.localScale(s);
    // Comes after the scale is set, so the rebuild sees the new one. It runs on every write, so a
    // long transition rebuilds the row at each step.
    if (engine::RectTransform* row = layoutGroup.get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
}

void TweenScale::Reflect(engine::TypeBuilder<TweenScale>& t) {
    ReflectCommon(t);
    t.Field(CUFF_MEMBER(TweenScale, startState))
        .Field(CUFF_MEMBER(TweenScale, activeWhenIn))
        .Field(CUFF_MEMBER(TweenScale, disactiveWhenOut))
        .Field(CUFF_MEMBER(TweenScale, destroyWhenOut))
        .Field(CUFF_MEMBER(TweenScale, triggerOutWhenInComplete))
        .Field(CUFF_MEMBER(TweenScale, x))
        .Field(CUFF_MEMBER(TweenScale, y))
        .Field(CUFF_MEMBER(TweenScale, z))
        .Field(CUFF_MEMBER(TweenScale, relative))
        .Field(CUFF_MEMBER(TweenScale, ignoreTimeScale));
}

}  // namespace cuff
