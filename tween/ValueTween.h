// ValueTween<Derived, V, Base>: the shared body of the value tween members. It holds the fields
// every member has and runs the two-state contract; the member adds its own fields and supplies:
//
//   static constexpr TweenRules kRules;      // how it differs (guard, activation, clock, order, ...)
//   static constexpr TweenOptions kOptions;  // which optional fields it has
//   void Write(const V& v);                  // puts v into the property (the transition calls it)
//
// and may shadow ActivationWanted() (whether the activation step runs: activeWhenIn),
// ActivateForTransition() (what it does: activate the object) and CleanUpAfterOut() (destroy,
// deactivate). The optional fields (startState, ignoreStartState, activeWhenIn, disactiveWhenOut,
// destroyWhenOut, triggerOutWhenInComplete, ignoreTimeScale, externalTimeIn / externalTimeOut) are
// read only where kOptions lists them, and a member that lists one without the field of exactly
// that name, or has the field without listing it, does not compile. Base is engine::Component or
// Tweenable.
//
// Transitions run on the world's TweenSystem whether or not the object is active, and are linked to
// the member: destroying it (or its object) stops them without another write.
#pragma once

#include <optional>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Event.h"
#include "engine/io/Reflection.h"
#include "engine/tweening/TweenSystem.h"
#include "tween/StartStateType.h"
#include "tween/TweenOptions.h"
#include "tween/TweenRules.h"

namespace cuff {

// One option's check: listed if and only if the member has the field of that name.
#define CUFF_TWEEN_OPTION_FIELD(option, field)                                   \
    static_assert(                                                               \
        !Derived::kOptions.option || requires(Derived & d) { d.field; },         \
        "kOptions lists " #option " but the member has no field named " #field); \
    static_assert(                                                               \
        Derived::kOptions.option || !requires(Derived & d) { d.field; },         \
        "the member has a field named " #field " but its kOptions does not list " #option)

template <class Derived, class V, class Base = engine::Component>
class ValueTween : public Base {
public:
    // Every member is checked as soon as anything can make one.
    ValueTween() { static_assert(OptionsMatchFields()); }

    V valueIn{};
    V valueOut{};
    float timeIn = 0;
    float timeOut = 0;
    engine::Ease easeIn = engine::Ease::OutCubic;
    engine::Ease easeOut = engine::Ease::OutCubic;
    float delayIn = 0;
    float delayOut = 0;
    engine::Event onInComplete;
    engine::Event onOutComplete;
    bool state = false;  // read through State(); code never writes it

    bool State() const { return state; }
    void State(bool v) {
        Derived& d = self();
        constexpr TweenRules R = Derived::kRules;
        if constexpr (R.writeSetsIgnoreStartState) d.ignoreStartState = true;
        if (R.guard && v == state) return;
        state = v;
        tween.Stop();
        const bool activeWhenIn = d.ActivationWanted();
        if (activeWhenIn && (R.activation == TweenRules::Activation::Always ||
                             (R.activation == TweenRules::Activation::GoingIn && v)))
            d.ActivateForTransition();
        const bool skip = R.inactiveSkip == TweenRules::InactiveSkip::Always ||
                          (R.inactiveSkip == TweenRules::InactiveSkip::UnlessActiveWhenIn && !activeWhenIn);
        if (skip && !this->gameObject()->activeInHierarchy()) {
            ForceSetState(v);
            return;
        }
        StartTransition(v);
    }

    void In() {
        if (state) return;
        SetValue(valueOut);
        State(true);
    }
    void Out() {
        if (!state) return;
        SetValue(valueIn);
        State(false);
    }
    void ForceIn() {
        ForceSetState(false);
        In();
    }
    void ForceOut() {
        ForceSetState(true);
        Out();
    }
    // Takes the state and its value at once; a running transition is left alone and goes on writing.
    void ForceSetState(bool s) {
        state = s;
        SetValue(s ? valueIn : valueOut);
    }

protected:
    // Writes the property at once and remembers the value (the start of the next transition).
    void SetValue(const V& v) {
        curValue = v;
        self().Write(v);
    }
    void Switch() {
        if (state)
            Out();
        else
            In();
    }

    // Whether the activation step runs: activeWhenIn where the member has it.
    bool ActivationWanted() {
        if constexpr (Derived::kOptions.activeWhenIn)
            return self().activeWhenIn;
        else
            return false;
    }
    void ActivateForTransition() { this->gameObject()->SetActive(true); }
    void CleanUpAfterOut() {
        Derived& d = self();
        if constexpr (Derived::kOptions.destroyWhenOut)
            if (d.destroyWhenOut) this->world().Destroy(this->gameObject());
        if constexpr (Derived::kOptions.disactiveWhenOut)
            if (d.disactiveWhenOut) this->gameObject()->SetActive(false);
    }

    void Awake() override {
        if constexpr (Derived::kRules.startStateAt == TweenRules::StartStateAt::Awake) ApplyStartState();
    }
    void Start() override {
        if constexpr (Derived::kRules.startStateAt == TweenRules::StartStateAt::Start) ApplyStartState();
    }
    void OnDestroy() override { tween.Stop(); }

    // The fields and operations every member shows to data files and scene events.
    template <class D>
    static void ReflectCommon(engine::TypeBuilder<D>& t) {
        t.template Field<V>(CUFF_MEMBER(D, valueIn))
            .template Field<V>(CUFF_MEMBER(D, valueOut))
            .template Field<float>(CUFF_MEMBER(D, timeIn))
            .template Field<float>(CUFF_MEMBER(D, timeOut))
            .template Field<engine::Ease>(CUFF_MEMBER(D, easeIn))
            .template Field<engine::Ease>(CUFF_MEMBER(D, easeOut))
            .template Field<float>(CUFF_MEMBER(D, delayIn))
            .template Field<float>(CUFF_MEMBER(D, delayOut))
            .template Field<engine::Event>(CUFF_MEMBER(D, onInComplete))
            .template Field<engine::Event>(CUFF_MEMBER(D, onOutComplete))
            .template Field<bool>(CUFF_MEMBER(D, state))
            .Call("In", engine::CallArg::Kind::None, [](D& m, const engine::CallArg&) { m.In(); })
            .Call("Out", engine::CallArg::Kind::None, [](D& m, const engine::CallArg&) { m.Out(); })
            .Call("ForceIn", engine::CallArg::Kind::None, [](D& m, const engine::CallArg&) { m.ForceIn(); })
            .Call("ForceOut", engine::CallArg::Kind::None, [](D& m, const engine::CallArg&) { m.ForceOut(); })
            .Call("ForceSetState", engine::CallArg::Kind::Bool,
                  [](D& m, const engine::CallArg& a) { m.ForceSetState(a.b); })
            .Call("State", engine::CallArg::Kind::Bool, [](D& m, const engine::CallArg& a) { m.State(a.b); });
    }

    engine::Tween tween;  // the last transition started
    V curValue{};         // the value last written; a transition starts from it

private:
    Derived& self() { return static_cast<Derived&>(*this); }

    static consteval bool OptionsMatchFields() {
        CUFF_TWEEN_OPTION_FIELD(startState, startState);
        CUFF_TWEEN_OPTION_FIELD(ignoreStartState, ignoreStartState);
        CUFF_TWEEN_OPTION_FIELD(activeWhenIn, activeWhenIn);
        CUFF_TWEEN_OPTION_FIELD(disactiveWhenOut, disactiveWhenOut);
        CUFF_TWEEN_OPTION_FIELD(destroyWhenOut, destroyWhenOut);
        CUFF_TWEEN_OPTION_FIELD(triggerOutWhenInComplete, triggerOutWhenInComplete);
        CUFF_TWEEN_OPTION_FIELD(ignoreTimeScale, ignoreTimeScale);
        CUFF_TWEEN_OPTION_FIELD(externalTime, externalTimeIn);
        CUFF_TWEEN_OPTION_FIELD(externalTime, externalTimeOut);
        // Rules that read a field.
        constexpr TweenRules R = Derived::kRules;
        static_assert(!R.writeSetsIgnoreStartState || Derived::kOptions.ignoreStartState,
                      "kRules.writeSetsIgnoreStartState needs the ignoreStartState option");
        static_assert(R.clock != TweenRules::Clock::IgnoreTimeScaleField || Derived::kOptions.ignoreTimeScale,
                      "kRules.clock IgnoreTimeScaleField needs the ignoreTimeScale option");
        return true;
    }

    void ApplyStartState() {
        if constexpr (Derived::kOptions.startState) {
            Derived& d = self();
            if constexpr (Derived::kOptions.ignoreStartState)
                if (d.ignoreStartState) return;
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(d.startState)>, StartStateType>) {
                if (d.startState == StartStateType::None) return;
                state = d.startState == StartStateType::In;
            } else {
                state = d.startState;
            }
            SetValue(state ? valueIn : valueOut);
        }
    }

    void StartTransition(bool in) {
        Derived& d = self();
        constexpr TweenRules R = Derived::kRules;
        float duration = in ? timeIn : timeOut;
        if constexpr (Derived::kOptions.externalTime)
            if (std::optional<float> external = (in ? d.externalTimeIn : d.externalTimeOut).Invoke())
                duration = *external;
        engine::TweenClock clock = engine::TweenClock::Game;
        if constexpr (R.clock == TweenRules::Clock::IgnoreTimeScaleField)
            if (d.ignoreTimeScale) clock = engine::TweenClock::Real;
        tween = engine::TweenSystem::Of(this->world())
                    .service()
                    .template To<V>([this] { return curValue; }, [this](const V& v) { SetValue(v); },
                                    in ? valueIn : valueOut, duration)
                    .SetEase(in ? easeIn : easeOut)
                    .SetClock(clock)
                    .SetLink(engine::Ref<engine::Component>(this))
                    .OnComplete([this, in] { in ? OnInComplete() : OnOutComplete(); });
        if constexpr (R.applyDelay) tween.SetDelay(in ? delayIn : delayOut);
    }

    void TriggerOut() {
        if constexpr (Derived::kOptions.triggerOutWhenInComplete)
            if (self().triggerOutWhenInComplete) Out();
    }

    void OnInComplete() {
        constexpr TweenRules R = Derived::kRules;
        if constexpr (R.completionSetsState) state = true;
        if constexpr (R.inOrder == TweenRules::InOrder::EventThenTrigger) {
            onInComplete.Invoke();
            TriggerOut();
        } else {
            TriggerOut();
            onInComplete.Invoke();
        }
    }

    void OnOutComplete() {
        constexpr TweenRules R = Derived::kRules;
        if constexpr (R.completionSetsState) state = false;
        if constexpr (R.outOrder == TweenRules::OutOrder::EventThenCleanUp) {
            onOutComplete.Invoke();
            self().CleanUpAfterOut();
        } else {
            self().CleanUpAfterOut();
            onOutComplete.Invoke();
        }
    }
};

#undef CUFF_TWEEN_OPTION_FIELD

}  // namespace cuff
