// UILifeCounter: the loss pulse and the label.
#include "ui/UILifeCounter.h"

#include <string>

using namespace engine;

namespace cuff {

// Compares the new value with the stored one to decide on the pulse, then rewrites the label.
void UILifeCounter::Count(int v) {
    if (v < count)
        if (TweenScale* pulse = icon.get()) pulse->ForceIn();
    // Stored after the comparison: 3 to 2 pulses, 2 to 2 does not.
    count = v;
    if (Text* label = text.get()) label->text = std::to_string(v);
}

void UILifeCounter::Reflect(TypeBuilder<UILifeCounter>& t) {
    t.Field(CUFF_MEMBER(UILifeCounter, text))
        .Field(CUFF_MEMBER(UILifeCounter, icon))
        .Field(CUFF_MEMBER(UILifeCounter, count))
        .Method("Count", static_cast<void (UILifeCounter::*)(int)>(&UILifeCounter::Count));
}

}  // namespace cuff
