// TweenSize: resizes its object's UI rectangle (size delta) between valueOut and valueIn, per axis,
// to the values themselves or (relative) by them from the size it had when first needed. Without
// a UI rectangle it writes nothing but still runs its transitions and raises its events.
//
// Writing the current State again does nothing; every write of State, even a repeated one, marks
// the start state as overtaken (so a state asked for before the first frame stays); activeWhenIn
// activates the object at every start, in or out.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "tween/TargetLookup.h"
#include "tween/TweenOptions.h"
#include "tween/TweenRules.h"
#include "tween/ValueTween.h"

namespace cuff {

class TweenSize : public ValueTween<TweenSize, engine::Vector2> {
    using Body = ValueTween<TweenSize, engine::Vector2>;

public:
    TweenSize() {
        valueIn = {100, 100};
        valueOut = {50, 50};
    }

    bool startState = false;
    bool activeWhenIn = false;
    bool disactiveWhenOut = false;
    bool destroyWhenOut = false;
    bool x = true;
    bool y = true;
    bool relative = false;
    bool ignoreTimeScale = true;
    bool triggerOutWhenInComplete = false;

    float TimeIn() const { return timeIn; }
    void TimeIn(float v) { timeIn = v; }
    float TimeOut() const { return timeOut; }
    void TimeOut(float v) { timeOut = v; }

    static constexpr TweenOptions kOptions{.startState = true,
                                           .ignoreStartState = true,
                                           .activeWhenIn = true,
                                           .disactiveWhenOut = true,
                                           .destroyWhenOut = true,
                                           .triggerOutWhenInComplete = true,
                                           .ignoreTimeScale = true};
    static constexpr TweenRules kRules{
        .writeSetsIgnoreStartState = true,
        .guard = true,
        .activation = TweenRules::Activation::Always,
        .inactiveSkip = TweenRules::InactiveSkip::Never,
    };

    static void Reflect(engine::TypeBuilder<TweenSize>& t);

private:
    friend Body;
    void Write(const engine::Vector2& v);

    bool ignoreStartState = false;
    TargetLookup<engine::RectTransform> rectTransform;
    engine::Vector2 origin{};
    bool originSet = false;
};

}  // namespace cuff
