// TweenColor: colours one target of its object between valueOut and valueIn: the first present of
// its UI label, world label and UI image (the whole colour, alpha included).
//
// Runs the contract like TweenAlpha: writing the current State again restarts; activeWhenIn
// activates only when going in, and an object still not active in the scene jumps to the state;
// the out completion deactivates / destroys before it raises onOutComplete.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "tween/StartStateType.h"
#include "tween/TargetLookup.h"
#include "tween/TweenOptions.h"
#include "tween/TweenRules.h"
#include "tween/Tweenable.h"
#include "tween/ValueTween.h"

namespace engine {
class Image;
class Text;
class WorldText;
}  // namespace engine

namespace cuff {

class TweenColor : public ValueTween<TweenColor, engine::Color, Tweenable> {
    using Body = ValueTween<TweenColor, engine::Color, Tweenable>;

public:
    TweenColor() {
        valueIn = engine::Color(1, 1, 1, 1);
        valueOut = engine::Color(0.5f, 0.5f, 0.5f, 1);
        timeIn = timeOut = 1;
    }

    StartStateType startState = StartStateType::None;
    bool activeWhenIn = false;
    bool disactiveWhenOut = false;
    bool destroyWhenOut = false;
    bool triggerOutWhenInComplete = false;
    bool ignoreTimeScale = true;

    using Body::SetValue;
    using Body::Switch;
    // Jump the colour to valueIn / valueOut; state stays as it is.
    void SetValueIn() { SetValue(valueIn); }
    void SetValueOut() { SetValue(valueOut); }

    static constexpr TweenOptions kOptions{.startState = true,
                                           .activeWhenIn = true,
                                           .disactiveWhenOut = true,
                                           .destroyWhenOut = true,
                                           .triggerOutWhenInComplete = true,
                                           .ignoreTimeScale = true};
    static constexpr TweenRules kRules{
        .guard = false,
        .activation = TweenRules::Activation::GoingIn,
        .inactiveSkip = TweenRules::InactiveSkip::Always,
        .outOrder = TweenRules::OutOrder::CleanUpThenEvent,
    };

    static void Reflect(engine::TypeBuilder<TweenColor>& t);

private:
    friend Body;
    void Write(const engine::Color& c);

    TargetLookup<engine::Text> textUI;
    TargetLookup<engine::WorldText> text;
    TargetLookup<engine::Image> image;
};

}  // namespace cuff
