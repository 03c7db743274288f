// UIHealthBar: a fraction from 0 to 1 on a slider. Behind it a trailing slider shows the value
// before each change and fades; on a drop a marker pulses (scale and colour). A value that is not a
// number is ignored: a bar never shows NaN as health.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace cuff {

class TweenAlpha;
class TweenColor;
class TweenScale;

class UIHealthBar : public engine::Component {
public:
    engine::Ref<engine::Image> marker;        // carries a TweenScale and a TweenColor
    engine::Ref<engine::Slider> sliderWhite;  // optional; its object carries a TweenAlpha

    float Value() const { return value; }
    void Value(float v);

    static void Reflect(engine::TypeBuilder<UIHealthBar>& t);

protected:
    // Looked up on first use and kept.
    engine::Slider* MainSlider();
    engine::Ref<engine::Slider> slider;
    engine::Ref<TweenScale> marker_tweenScale;
    engine::Ref<TweenColor> marker_tweenColor;
    engine::Ref<TweenAlpha> sliderWhite_tweenAlpha;
    float value = 1;

private:
    void LookUp();
    bool lookedUp_ = false;
};

}  // namespace cuff
