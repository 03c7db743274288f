// ContactEvent: one touching pair's change in the last step, for trigger and collision callbacks.
#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct ContactEvent {
    enum Phase { Enter, Stay, Exit };

    Phase phase = Enter;
    bool trigger = false;  // at least one of the two shapes is a trigger
    ShapeId a, b;          // a was made before b
    BodyId bodyA, bodyB;
    uint64_t userA = 0, userB = 0;          // the shapes' user ids
    uint64_t bodyUserA = 0, bodyUserB = 0;  // the bodies' user ids
    // The shapes' user pointers; null for a shape that no longer exists (an Exit after removal).
    void* userPointerA = nullptr;
    void* userPointerB = nullptr;
    // Deepest point of the pair (world), and the normal pointing from b towards a. An Exit keeps
    // the values of the last step the pair touched.
    Vector3 point, normal;
    // Linear velocity of body A minus body B going into the step (m/s): the impact speed.
    Vector3 relativeVelocity;
    float impulse = 0;  // sum of the solver impulses over the pair's points (N*s); 0 for triggers
};

}  // namespace engine
