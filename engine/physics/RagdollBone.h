// RagdollBone: one bone of a RagdollRig — which part of the character it is, the shape and mass of
// its body, and the joint that ties it to the bone it hangs from.
#pragma once

#include <string>

#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace engine {

CUFF_ENUM(RagdollShape, Box, Sphere, Capsule)
CUFF_ENUM(RagdollJoint, ConeTwist, Hinge)

struct RagdollBone {
    std::string part;    // a descendant of the rig's object, by name or path
    std::string parent;  // the bone's part it hangs from; empty for the root bone (the torso)
    RagdollShape shape = RagdollShape::Capsule;
    Vector3 center{0, 0, 0};       // of the shape, in the part's space
    Vector3 size{0.3f, 0.3f, 0.3f};  // box
    float radius = 0.1f;           // sphere, capsule
    float height = 0.5f;           // capsule, end to end, along the part's y
    float mass = 1.0f;
    // The joint sits at the part's origin (a limb's origin is its shoulder, hip or neck).
    RagdollJoint joint = RagdollJoint::ConeTwist;
    Vector3 axis{0, -1, 0};       // twist or hinge axis in the part's space
    Vector3 swingAxis{0, 0, 1};
    float swingLimit = 45, twistLimit = 20;  // cone-twist, degrees
    float minLimit = -90, maxLimit = 0;      // hinge, degrees

    static void Reflect(TypeBuilder<RagdollBone>& t) {
        t.Field(CUFF_MEMBER(RagdollBone, part))
            .Field(CUFF_MEMBER(RagdollBone, parent))
            .Field(CUFF_MEMBER(RagdollBone, shape))
            .Field(CUFF_MEMBER(RagdollBone, center))
            .Field(CUFF_MEMBER(RagdollBone, size))
            .Field(CUFF_MEMBER(RagdollBone, radius))
            .Field(CUFF_MEMBER(RagdollBone, height))
            .Field(CUFF_MEMBER(RagdollBone, mass))
            .Field(CUFF_MEMBER(RagdollBone, joint))
            .Field(CUFF_MEMBER(RagdollBone, axis))
            .Field(CUFF_MEMBER(RagdollBone, swingAxis))
            .Field(CUFF_MEMBER(RagdollBone, swingLimit))
            .Field(CUFF_MEMBER(RagdollBone, twistLimit))
            .Field(CUFF_MEMBER(RagdollBone, minLimit))
            .Field(CUFF_MEMBER(RagdollBone, maxLimit));
    }
};

}  // namespace engine
