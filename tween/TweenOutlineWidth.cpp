// TweenOutlineWidth: the width write and the outline's enabled flag.
#include "tween/TweenOutlineWidth.h"

#include "engine/core/GameObject.h"
#include "tween/TargetLookup.h"

namespace cuff {

void TweenOutlineWidth::Write(const float& v) {
    if (engine::Outline* o = outline.Get(*this)) o->outlineWidth = v;
}

// Stands in for activating the scene object: only the outline component is switched on. The
// enableWhenIn flag isn't tested here; ActivationWanted() reports it.
void TweenOutlineWidth::ActivateForTransition() {
    if (engine::Outline* o = outline.Get(*this)) o->enabled(true);
}

// The two flags are independent. With both set, the outline is disabled as well as the object, so
// reactivating the object alone doesn't bring the highlight back. With the defaults, only the
// component goes off.
void TweenOutlineWidth::CleanUpAfterOut() {
    if (disableWhenOut)
        if (engine::Outline* o = outline.Get(*this)) o->enabled(false);
    if (disactiveWhenOut) gameObject()->SetActive(false);
}

void TweenOutlineWidth::Reflect(engine::TypeBuilder<TweenOutlineWidth>& t) {
    ReflectCommon(t);
    t.Field(CUFF_MEMBER(TweenOutlineWidth, startState))
        .Field(CUFF_MEMBER(TweenOutlineWidth, enableWhenIn))
        .Field(CUFF_MEMBER(TweenOutlineWidth, disableWhenOut))
        .Field(CUFF_MEMBER(TweenOutlineWidth, disactiveWhenOut))
        .Field(CUFF_MEMBER(TweenOutlineWidth, triggerOutWhenInComplete))
        .Field(CUFF_MEMBER(TweenOutlineWidth, externalTimeIn))
        .Field(CUFF_MEMBER(TweenOutlineWidth, externalTimeOut));
}

}  // namespace cuff
