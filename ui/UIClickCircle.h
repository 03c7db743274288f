// UIClickCircle: the feedback circle of a press; Show replays its fade and its scale from the start.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "tween/TweenAlpha.h"
#include "tween/TweenScale.h"

namespace cuff {

class UIClickCircle : public engine::Component {
public:
    engine::Ref<TweenAlpha> tweenAlpha;
    engine::Ref<TweenScale> tweenScale;

    // ForceIn on the fade, then on the scale: both restart from their out values.
    void Show();

    static void Reflect(engine::TypeBuilder<UIClickCircle>& t);
};

}  // namespace cuff
