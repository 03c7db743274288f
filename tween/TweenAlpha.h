// TweenAlpha: fades one target of its object between valueOut and valueIn: the first present of
// its canvas group, UI image, sprite renderer, UI label and world label (the colour's other
// channels stay). With multiplier the alpha written is the value times the target's alpha at
// creation (a target that arrives later: its alpha at the first write that finds it).
//
// Differs from the other members: writing the current State again restarts the transition from
// the current alpha; activeWhenIn activates the object only when going in, and an object still not
// active in the scene after that jumps to the state with no transition and no event; the out
// completion deactivates / destroys before it raises onOutComplete.
#pragma once

#include "engine/core/Object.h"
#include "tween/StartStateType.h"
#include "tween/TargetLookup.h"
#include "tween/TweenOptions.h"
#include "tween/TweenRules.h"
#include "tween/Tweenable.h"
#include "tween/ValueTween.h"

namespace engine {
class CanvasGroup;
class Image;
class SpriteRenderer;
class Text;
class WorldText;
}  // namespace engine

namespace cuff {

class TweenAlpha : public ValueTween<TweenAlpha, float, Tweenable> {
    using Body = ValueTween<TweenAlpha, float, Tweenable>;

public:
    TweenAlpha() {
        valueIn = 1;
        valueOut = 0;
        timeIn = timeOut = 1;
    }

    StartStateType startState = StartStateType::None;
    bool activeWhenIn = false;
    bool disactiveWhenOut = false;
    bool destroyWhenOut = false;
    bool triggerOutWhenInComplete = false;
    bool ignoreTimeScale = true;
    bool multiplier = false;

    using Body::SetValue;
    using Body::Switch;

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

    static void Reflect(engine::TypeBuilder<TweenAlpha>& t);

protected:
    void Awake() override;

private:
    friend Body;
    void Write(const float& v);
    // The alpha of the first present target, none when there is no target.
    float* Target();

    TargetLookup<engine::CanvasGroup> canvasGroup;
    TargetLookup<engine::Image> image;
    TargetLookup<engine::SpriteRenderer> spriteRenderer;
    TargetLookup<engine::Text> text;
    TargetLookup<engine::WorldText> textMesh;
    float originValue = 0;
    bool originRead = false;
};

}  // namespace cuff
