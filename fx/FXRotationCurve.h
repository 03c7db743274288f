// FXRotationCurve: plays its curve as an absolute local Euler angle (degrees) on the chosen axes;
// the other axes keep the angles the object had at creation.
#pragma once

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "fx/FXCurve.h"

namespace cuff {

class FXRotationCurve : public FXCurve {
public:
    bool x = false, y = false, z = false;

    engine::Vector3 originValue() const { return originValue_; }

    static void Reflect(engine::TypeBuilder<FXRotationCurve>& t) {
        t.Field(CUFF_MEMBER(FXRotationCurve, x))
            .Field(CUFF_MEMBER(FXRotationCurve, y))
            .Field(CUFF_MEMBER(FXRotationCurve, z));
    }

protected:
    void Awake() override { originValue_ = transform().localEulerAngles(); }
    void Apply() override {
        transform().localEulerAngles({x ? curValue_ : originValue_.x, y ? curValue_ : originValue_.y,
                                      z ? curValue_ : originValue_.z});
    }

private:
    engine::Vector3 originValue_;
};

}  // namespace cuff
