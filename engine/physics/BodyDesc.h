// BodyDesc: what a body starts as. Fill in what differs from the defaults and hand it to
// PhysicsWorld::CreateBody; every field can be changed later through the world's setters.
#pragma once

#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    Vector3 position;
    Quaternion rotation;
    float mass = 1.0f;    // kg, dynamic bodies only; clamped to at least 1e-6
    int layer = 0;        // 0..31
    uint64_t userId = 0;  // handed back in contacts
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetection detection = CollisionDetection::Discrete;
    // Dynamic bodies only, within the constraints; angular in radians per second, world axes.
    Vector3 velocity, angularVelocity;
};

}  // namespace engine
