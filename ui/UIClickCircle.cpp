// UIClickCircle: restarting the circle's two tweens.
#include "ui/UIClickCircle.h"

using namespace engine;

namespace cuff {

// Replays the fade and the growth together from their out values; ForceIn is used because In does
// nothing once a tween is already in.
void UIClickCircle::Show() {
    if (TweenAlpha* fade = tweenAlpha.get()) fade->ForceIn();
    if (TweenScale* grow = tweenScale.get()) grow->ForceIn();
}

void UIClickCircle::Reflect(TypeBuilder<UIClickCircle>& t) {
    t.Field(CUFF_MEMBER(UIClickCircle, tweenAlpha))
        .Field(CUFF_MEMBER(UIClickCircle, tweenScale))
        .Method(CUFF_MEMBER(UIClickCircle, Show));
}

}  // namespace cuff
