// TweenPPVWeight: moves the weight of the post-processing volume on its object between valueOut
// and valueIn (as the value, or relative to / times the weight it had at the first write). Found
// at creation. Its transitions start at once: delayIn / delayOut are carried but not applied.
#pragma once

#include "engine/render/PostProcessVolume.h"
#include "tween/SettingTween.h"

namespace cuff {

class TweenPPVWeight : public SettingTween<TweenPPVWeight, engine::PostProcessVolume> {
public:
    TweenPPVWeight() {
        valueIn = 1;
        valueOut = 0;
        timeIn = timeOut = 1;
    }

    static constexpr TweenRules kRules{
        .writeSetsIgnoreStartState = true,
        .guard = true,
        .activation = TweenRules::Activation::Always,
        .inactiveSkip = TweenRules::InactiveSkip::Never,
        .applyDelay = false,
    };

    static float Get(const engine::PostProcessVolume& v) { return v.weight; }
    static void Set(engine::PostProcessVolume& v, float w) { v.weight = w; }

    static void Reflect(engine::TypeBuilder<TweenPPVWeight>& t) { ReflectSetting(t); }
};

}  // namespace cuff
