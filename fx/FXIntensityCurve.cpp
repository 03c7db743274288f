// FXIntensityCurve: light intensity from a curve.
#include "fx/FXIntensityCurve.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"

using namespace engine;

namespace cuff {

// Awake samples the light before FXCurve::Start makes the first Apply, so the base is never an
// already scaled value; without a light nothing happens.
void FXIntensityCurve::Awake() {
    light = GetComponent<Light>();
    if (light) originValue_ = light->intensity;
}

void FXIntensityCurve::Apply() {
    if (Light* l = light.get()) l->intensity = curValue_ * (mutiplier ? originValue_ : 1.0f);
}

}  // namespace cuff
