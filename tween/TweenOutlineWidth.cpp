// TweenOutlineWidth: the width write and the outline's enabled flag.
#include "tween/TweenOutlineWidth.h"

#include "engine/core/GameObject.h"
#include "tween/TargetLookup.h"

namespace cuff {

void TweenOutlineWidth::Write(const float& v) {
    if (engine::Outline* o = outline.Get(*this)) o->outlineWidth = v;
}

void TweenOutlineWidth::ActivateForTransition() {
    if (engine::Outline* o = outline.Get(*this)) o->enabled(true);
}

void TweenOutlineWidth::CleanUpAfterOut() {
    if (disableWhenOut)
        if (engine::Outline* o = outline.Get(*this)) o->enabled(false);
    if (disactiveWhenOut) gameObject()->SetActive(false);
}

void TweenOutlineWidth::Reflect(engine::TypeBuilder<TweenOutlineWidth>& t) {
    ReflectCommon(t);
    t.Field("startState", &TweenOutlineWidth::startState)
        .Field("enableWhenIn", &TweenOutlineWidth::enableWhenIn)
        .Field("disableWhenOut", &TweenOutlineWidth::disableWhenOut)
        .Field("disactiveWhenOut", &TweenOutlineWidth::disactiveWhenOut)
        .Field("triggerOutWhenInComplete", &TweenOutlineWidth::triggerOutWhenInComplete)
        .Field("externalTimeIn", &TweenOutlineWidth::externalTimeIn)
        .Field("externalTimeOut", &TweenOutlineWidth::externalTimeOut);
}

}  // namespace cuff
