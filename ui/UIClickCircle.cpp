// UIClickCircle: restarting the circle's two tweens.
#include "ui/UIClickCircle.h"

using namespace engine;

namespace cuff {

void UIClickCircle::Show() {
    if (TweenAlpha* fade = tweenAlpha.get()) fade->ForceIn();
    if (TweenScale* grow = tweenScale.get()) grow->ForceIn();
}

void UIClickCircle::Reflect(TypeBuilder<UIClickCircle>& t) {
    t.Field("tweenAlpha", &UIClickCircle::tweenAlpha)
        .Field("tweenScale", &UIClickCircle::tweenScale)
        .Method("Show", &UIClickCircle::Show);
}

}  // namespace cuff
