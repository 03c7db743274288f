// CharacterJoint: a ball joint whose twist axis (`axis`) swings inside a cone — a shoulder, a hip,
// a neck. Limits in degrees either side of the rest pose.
#pragma once

#include "engine/io/Reflection.h"
#include "engine/physics/Joint.h"

namespace engine {

class CharacterJoint : public Joint {
public:
    Vector3 swingAxis{0, 0, 1};  // local; the axis of swing1Limit, across `axis`
    float swing1Limit = 40, swing2Limit = 40, twistLimit = 20;

    static void Reflect(TypeBuilder<CharacterJoint>& t) {
        t.Field(CUFF_MEMBER(CharacterJoint, swingAxis))
            .Field(CUFF_MEMBER(CharacterJoint, swing1Limit))
            .Field(CUFF_MEMBER(CharacterJoint, swing2Limit))
            .Field(CUFF_MEMBER(CharacterJoint, twistLimit));
    }

protected:
    void Describe(JointDesc& d) const override {
        d.kind = JointDesc::ConeTwist;
        d.swingAxis = swingAxis;
        d.swing1Limit = swing1Limit;
        d.swing2Limit = swing2Limit;
        d.twistLimit = twistLimit;
    }
};

}  // namespace engine
