// Collision: what OnCollisionEnter/Stay/Exit receive. Seen from the receiving collider: `collider`
// is the other one, the normal points from the other towards this one.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;

struct Collision {
    Ref<Collider> collider;      // the other collider
    Ref<Rigidbody> rigidbody;    // the other collider's body; none for a static collider
    Ref<GameObject> gameObject;  // the other collider's own object
    // Deepest point of the pair (world). An Exit keeps the last touching step's values.
    Vector3 point, normal;
    // The other's velocity minus this one's, going into the step (m/s): the impact speed.
    Vector3 relativeVelocity;
    // Solver impulse on this side over the step (N*s), along the normal.
    Vector3 impulse;

    Transform* transform() const { return gameObject ? &gameObject->transform() : nullptr; }
};

}  // namespace engine
