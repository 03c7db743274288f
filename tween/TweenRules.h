// TweenRules: the small ways in which the value tween members differ, as one constant per member.
// ValueTween reads them; everything else about the members is shared.
#pragma once

namespace cuff {

struct TweenRules {
    // When activeWhenIn (if the member has it) activates the scene object as a transition starts.
    enum class Activation { Never, GoingIn, Always };
    // Whether an object that is not active in the scene jumps to the state (ForceSetState) instead
    // of running the transition; checked after the activation step.
    enum class InactiveSkip { Never, Always, UnlessActiveWhenIn };
    enum class Clock { IgnoreTimeScaleField, AlwaysGame };
    enum class StartStateAt { Awake, Start };
    // In completion: the onInComplete event before or after the triggered Out().
    enum class InOrder { EventThenTrigger, TriggerThenEvent };
    // Out completion: the onOutComplete event before or after the clean-up (destroy, deactivate).
    enum class OutOrder { EventThenCleanUp, CleanUpThenEvent };

    bool writeSetsIgnoreStartState = false;  // every State write sets the private flag, before the guard
    bool guard = true;                       // writing the current state again does nothing
    Activation activation = Activation::Never;
    InactiveSkip inactiveSkip = InactiveSkip::Never;
    bool applyDelay = true;
    Clock clock = Clock::IgnoreTimeScaleField;
    StartStateAt startStateAt = StartStateAt::Start;
    bool completionSetsState = true;  // completion sets state to the completed direction
    InOrder inOrder = InOrder::EventThenTrigger;
    OutOrder outOrder = OutOrder::EventThenCleanUp;
};

}  // namespace cuff
