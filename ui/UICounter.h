// UICounter: a number on the HUD with an icon. A rise pulses the label with its first TweenScale
// and plays audioAdd; a fall pulses it with the second; the label always shows the count with the
// current culture's thousands separators.
#pragma once

#include "audio/AudioData.h"
#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tween/TweenScale.h"

namespace cuff {

class UICounter : public engine::Component {
public:
    engine::Ref<engine::Image> icon;        // shown beside the number; the counter leaves it alone
    engine::Ref<engine::Text> text;         // the number; its object carries the two pulses
    engine::Ref<cuff::AudioData> audioAdd;  // played when the count goes up; may be none
    // Taken from text's object at creation: its first and second TweenScale (none when missing).
    engine::Ref<TweenScale> tweenScale_up;
    engine::Ref<TweenScale> tweenScale_Down;
    int count = 0;  // read through Count()

    int Count() const { return count; }
    // Pulses (and sounds) only in a running scene; on a template being edited just the label changes.
    void Count(int v);

    static void Reflect(engine::TypeBuilder<UICounter>& t);

protected:
    void Awake() override;
};

}  // namespace cuff
