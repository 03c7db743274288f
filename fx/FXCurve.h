// FXCurve: what the four curve-driven effects share — an authored curve played over `duration`
// seconds of game time from the object's first frame, looping or holding its end, its value
// written every frame into one property of the object (Apply).
//
// Each frame the timer is tested before it grows, so the frame on which it passes `duration`
// evaluates the curve a little beyond 1; the next frame a looping effect starts again at exactly
// 0 and a holding one evaluates exactly 1 from then on. A duration of 0 or less plays the curve's
// end at once (never 0 / 0).
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/tweening/AnimationCurve.h"

namespace cuff {

class FXCurve : public engine::Component {
public:
    engine::AnimationCurve curve;
    float duration = 1;
    bool loop = false;

    float timer() const { return timer_; }
    float curValue() const { return curValue_; }

    static void Reflect(engine::TypeBuilder<FXCurve>& t) {
        t.Field(CUFF_MEMBER(FXCurve, curve))
            .Field(CUFF_MEMBER(FXCurve, duration))
            .Field(CUFF_MEMBER(FXCurve, loop));
    }

protected:
    void Start() override;
    void Update() override;
    // Writes curValue into the property.
    virtual void Apply() = 0;
    // A holding effect has played its pass (FXAlphaCurve may remove its object then).
    virtual void OnComplete() {}

    float timer_ = 0;
    float curValue_ = 0;
};

}  // namespace cuff
