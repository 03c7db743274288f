// UICounter: pulses on change and the separated label.
#include "ui/UICounter.h"

#include <vector>

#include "util/TextUtils.h"

using namespace engine;

namespace cuff {

// Compares each new number with the stored one to choose a pulse, then stores it and rewrites the
// label. Awake fills the two pulse references that Count(int) uses, taking them by component order
// on the label's object.
void UICounter::Awake() {
    tweenScale_up = nullptr;
    tweenScale_Down = nullptr;
    Text* label = text.get();
    if (!label) return;
    std::vector<TweenScale*> pulses = label->gameObject()->GetComponents<TweenScale>();
    if (pulses.size() > 0) tweenScale_up = pulses[0];
    if (pulses.size() > 1) tweenScale_Down = pulses[1];
}

void UICounter::Count(int v) {
    if (!gameObject()->isTemplate()) {
        if (v > count) {
            if (TweenScale* up = tweenScale_up.get()) up->ForceIn();
            if (AudioData* sound = audioAdd.get()) sound->Play();
        } else if (v < count) {
            if (TweenScale* down = tweenScale_Down.get()) down->ForceIn();
        }
    }
    // Stored only after the comparison above, which needs the old number. Going from 5 to 5 pulses
    // nothing but still rewrites the label.
    count = v;
    if (Text* label = text.get()) label->text = TextUtils::Comma(v);
}

void UICounter::Reflect(TypeBuilder<UICounter>& t) {
    t.Field(CUFF_MEMBER(UICounter, icon))
        .Field(CUFF_MEMBER(UICounter, text))
        .Field(CUFF_MEMBER(UICounter, audioAdd))
        .Field(CUFF_MEMBER(UICounter, count))
        .Method("Count", static_cast<void (UICounter::*)(int)>(&UICounter::Count));
}

}  // namespace cuff
