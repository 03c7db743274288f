// TweenAlpha: the alpha write to the first present target.
#include "tween/TweenAlpha.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "tween/SpriteAlphaTarget.h"
#include "tween/TargetLookup.h"

namespace cuff {

void TweenAlpha::Awake() {
    if (float* a = Target()) {
        originValue = *a;
        originRead = true;
    }
    Body::Awake();
}

float* TweenAlpha::Target() {
    if (auto* g = canvasGroup.Get(*this)) return &g->alpha;
    if (auto* i = image.Get(*this)) return &i->color.a;
    if (float* a = SpriteRendererAlpha(*this, spriteRenderer)) return a;
    if (auto* l = text.Get(*this)) return &l->color.a;
    if (auto* w = textMesh.Get(*this)) return &w->color.a;
    return nullptr;
}

void TweenAlpha::Write(const float& v) {
    float* a = Target();
    if (!a) return;
    // A target that arrives after creation gives the origin at its first write; reading it at
    // creation alone would leave a multiplied alpha at 0 for good.
    if (!originRead) {
        originValue = *a;
        originRead = true;
    }
    *a = multiplier ? v * originValue : v;
}

void TweenAlpha::Reflect(engine::TypeBuilder<TweenAlpha>& t) {
    ReflectCommon(t);
    t.Field(CUFF_MEMBER(TweenAlpha, startState))
        .Field(CUFF_MEMBER(TweenAlpha, activeWhenIn))
        .Field(CUFF_MEMBER(TweenAlpha, disactiveWhenOut))
        .Field(CUFF_MEMBER(TweenAlpha, destroyWhenOut))
        .Field(CUFF_MEMBER(TweenAlpha, triggerOutWhenInComplete))
        .Field(CUFF_MEMBER(TweenAlpha, ignoreTimeScale))
        .Field(CUFF_MEMBER(TweenAlpha, multiplier))
        .Call("Switch", engine::CallArg::Kind::None,
              [](TweenAlpha& m, const engine::CallArg&) { m.Switch(); })
        .Call("SetValue", engine::CallArg::Kind::Float,
              [](TweenAlpha& m, const engine::CallArg& a) { m.SetValue(a.f); });
}

}  // namespace cuff
