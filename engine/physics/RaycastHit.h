// RaycastHit: the closest collider a Physics::Raycast met.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's body, none for a static collider
    Vector3 point, normal;
    float distance = 0;  // metres along the ray
};

}  // namespace engine
