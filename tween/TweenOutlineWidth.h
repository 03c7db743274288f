// TweenOutlineWidth: widens or narrows the outline highlight on its object between valueOut and
// valueIn. With enableWhenIn every transition start (in or out) enables the outline component;
// with disableWhenOut the out completion disables it. Without an outline nothing is written or
// switched, but transitions run and events are raised.
//
// Differs from the other members: it always runs on game time (a paused game freezes it, whatever
// the other members do) and its transitions start at once (delayIn / delayOut are carried but not
// applied); when triggerOutWhenInComplete is set the out transition starts before onInComplete is
// raised. Every State write marks the start state as overtaken; durations may come from providers.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Outline.h"
#include "tween/ExternalTimeDelegate.h"
#include "tween/TargetLookup.h"
#include "tween/TweenOptions.h"
#include "tween/TweenRules.h"
#include "tween/ValueTween.h"

namespace cuff {

class TweenOutlineWidth : public ValueTween<TweenOutlineWidth, float> {
    using Body = ValueTween<TweenOutlineWidth, float>;

public:
    using ExternalTimeDelegate = cuff::ExternalTimeDelegate;

    TweenOutlineWidth() {
        valueIn = 1;
        valueOut = 0;
    }

    bool startState = false;
    bool enableWhenIn = true;
    bool disableWhenOut = true;
    bool disactiveWhenOut = false;
    bool triggerOutWhenInComplete = false;
    ExternalTimeDelegate externalTimeIn;
    ExternalTimeDelegate externalTimeOut;

    float TimeIn() const { return timeIn; }
    void TimeIn(float v) { timeIn = v; }
    float TimeOut() const { return timeOut; }
    void TimeOut(float v) { timeOut = v; }

    static constexpr TweenOptions kOptions{.startState = true,
                                           .ignoreStartState = true,
                                           .disactiveWhenOut = true,
                                           .triggerOutWhenInComplete = true,
                                           .externalTime = true};
    static constexpr TweenRules kRules{
        .writeSetsIgnoreStartState = true,
        .guard = true,
        .activation = TweenRules::Activation::Always,
        .inactiveSkip = TweenRules::InactiveSkip::Never,
        .applyDelay = false,
        .clock = TweenRules::Clock::AlwaysGame,
        .inOrder = TweenRules::InOrder::TriggerThenEvent,
    };

    static void Reflect(engine::TypeBuilder<TweenOutlineWidth>& t);

private:
    friend Body;
    void Write(const float& v);
    bool ActivationWanted() const { return enableWhenIn; }
    void ActivateForTransition();
    void CleanUpAfterOut();

    bool ignoreStartState = false;
    TargetLookup<engine::Outline> outline;
};

}  // namespace cuff
