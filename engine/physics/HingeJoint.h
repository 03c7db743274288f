// HingeJoint: turns about `axis` only, between minLimit and maxLimit degrees of the rest pose when
// useLimits is set — a knee, an elbow, a door.
#pragma once

#include "engine/io/Reflection.h"
#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint : public Joint {
public:
    bool useLimits = true;
    float minLimit = -90, maxLimit = 90;

    static void Reflect(TypeBuilder<HingeJoint>& t) {
        t.Field(CUFF_MEMBER(HingeJoint, useLimits))
            .Field(CUFF_MEMBER(HingeJoint, minLimit))
            .Field(CUFF_MEMBER(HingeJoint, maxLimit));
    }

protected:
    void Describe(JointDesc& d) const override {
        d.kind = JointDesc::Hinge;
        d.useLimits = useLimits;
        d.minLimit = minLimit;
        d.maxLimit = maxLimit;
    }
};

}  // namespace engine
