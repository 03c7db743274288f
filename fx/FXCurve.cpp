// FXCurve: the shared per-frame step of the curve-driven effects.
#include "fx/FXCurve.h"

#include "engine/core/Time.h"

namespace cuff {

void FXCurve::Start() {
    curValue_ = curve.Evaluate(0);
    Apply();
}

void FXCurve::Update() {
    if (timer_ < duration) {
        timer_ += engine::Time::deltaTime();
    } else if (loop) {
        timer_ = 0;
    } else {
        timer_ = duration;
        OnComplete();
    }
    curValue_ = curve.Evaluate(duration > 0 ? timer_ / duration : 1.0f);
    Apply();
}

}  // namespace cuff
