// TweenActive: waits on the world's transition service, linked to this component.
#include "tween/TweenActive.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tweening/TweenSystem.h"

namespace cuff {

// Delays switching the object on or off by running a transition on a private number that only
// serves as a clock. In, Out and the Force variants all end in State(bool), which records the new
// state at once and starts the wait; the completion handlers then change the active flag and raise
// the events. The state starts as the object's own active flag.
void TweenActive::Start() { state = gameObject()->activeSelf(); }

// The wait's callbacks hold a bare this, so it is stopped with the component.
void TweenActive::OnDestroy() { tween.Stop(); }

void TweenActive::State(bool v) {
    if (v == state) return;
    state = v;
    // Without this an earlier wait would still complete and put the opposite state back.
    tween.Stop();
    // The service's default ease: only the end of the wait is seen.
    tween = engine::TweenSystem::Of(world())
                .service()
                .To<float>([this] { return curValue; }, [this](const float& x) { SetValue(x); },
                           v ? 1.0f : 0.0f, v ? timeIn : timeOut)
                .SetClock(ignoreTimeScale ? engine::TweenClock::Real : engine::TweenClock::Game)
                .SetLink(engine::Ref<engine::Component>(this))
                .OnComplete([this, v] { v ? OnInComplete() : OnOutComplete(); });
}

void TweenActive::In() {
    if (!state) State(true);
}

void TweenActive::Out() {
    if (state) State(false);
}

void TweenActive::ForceIn() {
    // Setting the opposite state first lets In() pass its check even when already in: true becomes
    // false, the object goes off, then a full timeIn wait starts.
    ForceSetState(false);
    In();
}

void TweenActive::ForceOut() {
    ForceSetState(true);
    Out();
}

void TweenActive::ForceSetState(bool s) {
    state = s;
    gameObject()->SetActive(s);
}

void TweenActive::Switch() {
    if (state)
        Out();
    else
        In();
}

void TweenActive::OnInComplete() {
    // Set again because ForceSetState may have changed it during the wait.
    state = true;
    // Listeners run before the activation here, but after the deactivation in OnOutComplete.
    onInComplete.Invoke();
    gameObject()->SetActive(true);
}

void TweenActive::OnOutComplete() {
    state = false;
    gameObject()->SetActive(false);
    onOutComplete.Invoke();
}

void TweenActive::Reflect(engine::TypeBuilder<TweenActive>& t) {
    t.Field(CUFF_MEMBER(TweenActive, timeIn))
        .Field(CUFF_MEMBER(TweenActive, timeOut))
        .Field(CUFF_MEMBER(TweenActive, ignoreTimeScale))
        .Field(CUFF_MEMBER(TweenActive, onInComplete))
        .Field(CUFF_MEMBER(TweenActive, onOutComplete))
        .Field(CUFF_MEMBER(TweenActive, state))
        .Method(CUFF_MEMBER(TweenActive, ForceSetState))
        .Method(CUFF_MEMBER(TweenActive, SetValue))
        .Method(CUFF_MEMBER(TweenActive, Switch));
}

}  // namespace cuff
