// Health bar: trailing slider, drop pulse, clamped value.
#include "ui/UIHealthBar.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tween/TweenAlpha.h"
#include "tween/TweenColor.h"
#include "tween/TweenScale.h"

using namespace engine;

namespace cuff {

// Drives two sliders and a marker from one fraction. Value(float) resolves the tweens through
// LookUp, hands the old fraction to the trailing slider, pulses the marker on a drop and then
// moves the main slider.
Slider* UIHealthBar::MainSlider() {
    if (!slider) slider = GetComponent<Slider>();
    return slider.get();
}

void UIHealthBar::LookUp() {
    if (lookedUp_) return;
    // Set even when nothing is found, so the search runs once and a marker assigned later does not
    // get its tweens picked up.
    lookedUp_ = true;
    if (Image* m = marker.get()) {
        marker_tweenScale = m->GetComponent<TweenScale>();
        marker_tweenColor = m->GetComponent<TweenColor>();
    }
    if (Slider* w = sliderWhite.get()) sliderWhite_tweenAlpha = w->GetComponent<TweenAlpha>();
}

void UIHealthBar::Value(float v) {
    if (std::isnan(v)) return;
    LookUp();
    Slider* white = sliderWhite.get();
    TweenAlpha* fade = white ? sliderWhite_tweenAlpha.get() : nullptr;
    // Has to come before the member changes: going from 0.8 to 0.5, the trailing slider is put at
    // 0.8.
    if (white) white->value(value);
    if (fade) fade->ForceIn();
    if (v < value) {
        if (TweenScale* s = marker_tweenScale.get()) s->ForceIn();
        if (TweenColor* c = marker_tweenColor.get()) c->ForceIn();
        if (fade) fade->ForceIn();
    }
    value = Mathf::Clamp01(v);
    if (Slider* main = MainSlider()) main->value(v);
}

void UIHealthBar::Reflect(TypeBuilder<UIHealthBar>& t) {
    t.Field(CUFF_MEMBER(UIHealthBar, marker))
        .Field(CUFF_MEMBER(UIHealthBar, sliderWhite))
        .Method("Value", static_cast<void (UIHealthBar::*)(float)>(&UIHealthBar::Value));
}

}  // namespace cuff
