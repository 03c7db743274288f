// TweenScale: scales its object's local scale between valueOut and valueIn, per axis, to the values
// themselves or (relative) by them from the scale it had when first needed.
//
// Writing the current State again does nothing; activeWhenIn activates the object only when going
// in; it runs on inactive objects; its start state is applied at creation (Awake), not before the
// first frame; completion leaves `state` alone. Note the default valueIn (1, 1, 0): z grows to 0
// unless the z flag is cleared or the value edited, which is harmless on flat UI objects. A UI
// element in a horizontal layout group has the row rebuilt at once after each write, so its
// siblings make room as it grows rather than at the next layout pass.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "tween/TweenOptions.h"
#include "tween/TweenRules.h"
#include "tween/Tweenable.h"
#include "tween/ValueTween.h"

namespace cuff {

class TweenScale : public ValueTween<TweenScale, engine::Vector3, Tweenable> {
public:
    TweenScale() { valueIn = {1, 1, 0}; }

    bool startState = false;
    bool activeWhenIn = false;
    bool disactiveWhenOut = false;
    bool destroyWhenOut = false;
    bool triggerOutWhenInComplete = false;
    bool x = true;
    bool y = true;
    bool z = true;
    bool relative = false;
    bool ignoreTimeScale = true;

    static constexpr TweenOptions kOptions{.startState = true,
                                           .activeWhenIn = true,
                                           .disactiveWhenOut = true,
                                           .destroyWhenOut = true,
                                           .triggerOutWhenInComplete = true,
                                           .ignoreTimeScale = true};
    static constexpr TweenRules kRules{
        .guard = true,
        .activation = TweenRules::Activation::GoingIn,
        .inactiveSkip = TweenRules::InactiveSkip::Never,
        .startStateAt = TweenRules::StartStateAt::Awake,
        .completionSetsState = false,
    };

    static void Reflect(engine::TypeBuilder<TweenScale>& t);

protected:
    // Finds the layout row before the start state is applied (at creation).
    void Awake() override;

private:
    friend class ValueTween<TweenScale, engine::Vector3, Tweenable>;
    void Write(const engine::Vector3& v);

    engine::Vector3 origin{};
    bool originSet = false;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::RectTransform>
        layoutGroup;  // the parent's rect, when it has a horizontal layout group
};

}  // namespace cuff
