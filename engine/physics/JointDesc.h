// JointDesc: how a joint ties body A to body B (or to a fixed point in the world when B is none).
// Frames are in A's own body frame (its pose, as PhysicsWorld::Position/Rotation give it); B's
// frame is taken from where the two bodies are when the joint is made, so the joint starts at rest.
#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct JointDesc {
    // ConeTwist: a ball joint whose twist axis swings inside a cone (a shoulder, a neck, a hip).
    // Hinge: turns about one axis only, between two angles (a knee, an elbow, a door).
    enum Kind { ConeTwist, Hinge } kind = ConeTwist;
    BodyId bodyA, bodyB;
    Vector3 anchor{0, 0, 0};    // the pivot, in A's frame
    Vector3 axis{1, 0, 0};      // twist axis (cone-twist) or hinge axis, in A's frame
    Vector3 swingAxis{0, 0, 1}; // cone-twist: the axis of swing1Limit, across `axis`
    // Cone-twist limits in degrees, each either side of the rest pose.
    float swing1Limit = 30, swing2Limit = 30, twistLimit = 20;
    // Hinge limits in degrees about `axis` from the rest pose; off lets it turn freely.
    bool useLimits = true;
    float minLimit = -90, maxLimit = 90;
    // The two bodies collide with each other too (usually not: joined bones overlap at the pivot).
    bool enableCollision = false;
};

}  // namespace engine
