// TweenActive: activates or deactivates its scene object after a wait (timeIn / timeOut), under
// the two-state contract. It animates no property; the wait is a transition of a private progress
// value, so it runs while the object is inactive and In() on an inactive object brings it back.
#pragma once

#include "engine/io/Event.h"
#include "engine/io/Reflection.h"
#include "engine/tweening/Tween.h"
#include "tween/Tweenable.h"

namespace cuff {

class TweenActive : public Tweenable {
public:
    float timeIn = 1;
    float timeOut = 1;
    bool ignoreTimeScale = true;
    engine::Event onInComplete;
    engine::Event onOutComplete;
    bool state = false;

    bool State() const override { return state; }
    // Writing the current state does nothing; otherwise the wait starts over for its full time.
    void State(bool v) override;
    void In() override;
    void Out() override;
    // Deactivates now and activates again after timeIn (ForceOut: the mirror image).
    void ForceIn() override;
    void ForceOut() override;
    // State and the object's active flag at once; a running wait goes on and completes as usual.
    void ForceSetState(bool s);
    void SetValue(float v) { curValue = v; }
    void Switch();

    static void Reflect(engine::TypeBuilder<TweenActive>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnInComplete();
    void OnOutComplete();

    engine::Tween tween;
    float curValue = 0;
};

}  // namespace cuff
