// UILifeCounter: the lives on the HUD. A loss pulses the icon; a gain just shows the new number.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/ui/Text.h"
#include "tween/TweenScale.h"

namespace cuff {

class UILifeCounter : public engine::Component {
public:
    engine::Ref<engine::Text> text;  // the number, plain digits
    engine::Ref<TweenScale> icon;    // the icon's pulse, played on a loss
    int count = 0;                   // read through Count()

    int Count() const { return count; }
    void Count(int v);

    static void Reflect(engine::TypeBuilder<UILifeCounter>& t);
};

}  // namespace cuff
