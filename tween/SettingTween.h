// SettingTween<Derived, Target>: the shared body of the members that drive one float setting of a
// component found on their object at creation (an audio source's pitch or volume, a
// post-processing volume's weight). The setting receives origin + value (relative, which wins),
// origin x value (multiplier) or the value; the origin is the setting at the first write that needs
// it. Without the component nothing is written, but transitions run and events are raised.
//
// Rules the members share: every State write marks the start state as overtaken, before the
// guard; writing the current state again does nothing; activeWhenIn activates the object at every
// start, in or out; durations may come from providers; no triggerOutWhenInComplete. The member
// supplies `static float Get(const Target&)` and `static void Set(Target&, float)`, and may shadow
// kRules.
#pragma once

#include "engine/core/Object.h"
#include "tween/ExternalTimeDelegate.h"
#include "tween/OriginValue.h"
#include "tween/TweenOptions.h"
#include "tween/TweenRules.h"
#include "tween/ValueTween.h"

namespace cuff {

template <class Derived, class Target>
class SettingTween : public ValueTween<Derived, float> {
    using Body = ValueTween<Derived, float>;

public:
    using ExternalTimeDelegate = cuff::ExternalTimeDelegate;

    bool startState = false;
    bool activeWhenIn = false;
    bool disactiveWhenOut = false;
    bool destroyWhenOut = false;
    bool ignoreTimeScale = true;
    bool relative = false;
    bool multiplier = false;
    ExternalTimeDelegate externalTimeIn;
    ExternalTimeDelegate externalTimeOut;

    float TimeIn() const { return this->timeIn; }
    void TimeIn(float v) { this->timeIn = v; }
    float TimeOut() const { return this->timeOut; }
    void TimeOut(float v) { this->timeOut = v; }

    static constexpr TweenOptions kOptions{.startState = true,
                                           .ignoreStartState = true,
                                           .activeWhenIn = true,
                                           .disactiveWhenOut = true,
                                           .destroyWhenOut = true,
                                           .ignoreTimeScale = true,
                                           .externalTime = true};
    static constexpr TweenRules kRules{
        .writeSetsIgnoreStartState = true,
        .guard = true,
        .activation = TweenRules::Activation::Always,
        .inactiveSkip = TweenRules::InactiveSkip::Never,
    };

protected:
    void Awake() override {
        target = this->template GetComponent<Target>();
        Body::Awake();
    }

    template <class D>
    static void ReflectSetting(engine::TypeBuilder<D>& t) {
        Body::ReflectCommon(t);
        t.template Field<bool>(CUFF_MEMBER(D, startState))
            .template Field<bool>(CUFF_MEMBER(D, activeWhenIn))
            .template Field<bool>(CUFF_MEMBER(D, disactiveWhenOut))
            .template Field<bool>(CUFF_MEMBER(D, destroyWhenOut))
            .template Field<bool>(CUFF_MEMBER(D, ignoreTimeScale))
            .template Field<bool>(CUFF_MEMBER(D, relative))
            .template Field<bool>(CUFF_MEMBER(D, multiplier))
            .template Field<ExternalTimeDelegate>(CUFF_MEMBER(D, externalTimeIn))
            .template Field<ExternalTimeDelegate>(CUFF_MEMBER(D, externalTimeOut));
    }

private:
    friend Body;

    void Write(const float& v) {
        Target* t = target.get();
        if (!t) return;
        Derived::Set(*t, origin.Apply(v, relative, multiplier, [t] { return Derived::Get(*t); }));
    }

    bool ignoreStartState = false;
    engine::Ref<Target> target;  // looked up once, at creation
    OriginValue origin;
};

}  // namespace cuff
