// TweenColor: the colour write to the first present target.
#include "tween/TweenColor.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "tween/TargetLookup.h"

namespace cuff {

// Puts the whole colour on a single target, looked up again at each write through the cached
// lookups, so a label or image added after creation is still picked up. With no target the write
// does nothing.
void TweenColor::Write(const engine::Color& c) {
    // The order is the priority: on an object with both a UI label and an image, only the label is
    // coloured.
    if (auto* l = textUI.Get(*this))
        l->color = c;
    else if (auto* w = text.Get(*this))
        w->color = c;
    else if (auto* i = image.Get(*this))
        i->color = c;
}

void TweenColor::Reflect(engine::TypeBuilder<TweenColor>& t) {
    ReflectCommon(t);
    // Switch comes from the body and is bound through a lambda that drops the unused argument.
    t.Field(CUFF_MEMBER(TweenColor, startState))
        .Field(CUFF_MEMBER(TweenColor, activeWhenIn))
        .Field(CUFF_MEMBER(TweenColor, disactiveWhenOut))
        .Field(CUFF_MEMBER(TweenColor, destroyWhenOut))
        .Field(CUFF_MEMBER(TweenColor, triggerOutWhenInComplete))
        .Field(CUFF_MEMBER(TweenColor, ignoreTimeScale))
        .Method(CUFF_MEMBER(TweenColor, SetValueIn))
        .Method(CUFF_MEMBER(TweenColor, SetValueOut))
        .Call("Switch", engine::CallArg::Kind::None,
              [](TweenColor& m, const engine::CallArg&) { m.Switch(); });
}

}  // namespace cuff
