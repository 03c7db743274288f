// Following health bar: show, hide after a while, width.
#include "ui/UIHealthBarHUD.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "tween/TweenAlpha.h"

using namespace engine;

namespace cuff {

// Couples a shown flag with a fade and a timer: IsShowed(bool) sets the flag and restarts the
// timer, and Update hides the bar through the same method once the time is up.
void UIHealthBarHUD::IsShowed(bool s) {
    isShowed = s;
    // Showing a visible bar again extends its stay: with showTime 2, a call at 1.5 s keeps it
    // until about 3.5 s.
    showTimer = 0;
    if (!tweenAlpha) tweenAlpha = GetComponent<TweenAlpha>();
    if (TweenAlpha* a = tweenAlpha.get()) a->State(s);
}

void UIHealthBarHUD::Width(float w) {
    width = w;
    if (auto* rt = GetComponent<RectTransform>())
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w);
}

void UIHealthBarHUD::Update() {
    if (!isShowed || showTime <= 0) return;
    showTimer += Time::deltaTime();
    if (showTimer > showTime) {
        showTimer = 0;
        IsShowed(false);
    }
}

void UIHealthBarHUD::Reflect(TypeBuilder<UIHealthBarHUD>& t) {
    t.Field(CUFF_MEMBER(UIHealthBarHUD, showTime));
}

}  // namespace cuff
