// FXIntensityCurve: plays its curve into the intensity of the light on its own object, times the
// light's intensity at creation when `mutiplier` is set.
#pragma once

#include "fx/FXCurve.h"

namespace engine {
class Light;
}

namespace cuff {

class FXIntensityCurve : public FXCurve {
public:
    bool mutiplier = true;  // multiplier: the curve scales the start value

    float originValue() const { return originValue_; }

    static void Reflect(engine::TypeBuilder<FXIntensityCurve>& t) {
        t.Field(CUFF_MEMBER(FXIntensityCurve, mutiplier));
    }

protected:
    void Awake() override;
    void Apply() override;

private:
    engine::Ref<engine::Light> light;
    float originValue_ = 0;
};

}  // namespace cuff
