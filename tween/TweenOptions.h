// TweenOptions: which of the optional fields a value tween member has, as one constant per member
// (`static constexpr TweenOptions kOptions{...}`). ValueTween runs a step only for a listed option,
// and checks at compile time that every listed field exists under exactly that name and that no
// unlisted one does, so a misspelt field is a build error instead of a step silently switched off.
#pragma once

namespace cuff {

struct TweenOptions {
    bool startState = false;                // bool, or StartStateType (None leaves the value alone)
    bool ignoreStartState = false;          // the start state has been overtaken by a State write
    bool activeWhenIn = false;              // activates the scene object as a transition starts
    bool disactiveWhenOut = false;          // deactivates it once Out completes
    bool destroyWhenOut = false;            // destroys it once Out completes
    bool triggerOutWhenInComplete = false;  // In completing starts Out
    bool ignoreTimeScale = false;           // runs on real time
    bool externalTime = false;              // externalTimeIn and externalTimeOut may give durations
};

}  // namespace cuff
