// FXScaleCurve: plays its curve as a uniform local scale, times the object's scale at creation when
// `mutiplier` is set.
#pragma once

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "fx/FXCurve.h"

namespace cuff {

class FXScaleCurve : public FXCurve {
public:
    bool mutiplier = true;  // multiplier: the curve scales the start value

    engine::Vector3 originValue() const { return originValue_; }

    static void Reflect(engine::TypeBuilder<FXScaleCurve>& t) {
        t.Field(CUFF_MEMBER(FXScaleCurve, mutiplier));
    }

protected:
    void Awake() override { originValue_ = transform().localScale(); }
    void Apply() override {
        transform().localScale((mutiplier ? originValue_ : engine::Vector3(1, 1, 1)) * curValue_);
    }

private:
    engine::Vector3 originValue_{1, 1, 1};
};

}  // namespace cuff
