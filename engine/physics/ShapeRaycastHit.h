// ShapeRaycastHit: the closest shape a ray met, as the physics world reports it (the component-level
// RaycastHit in RaycastHit.h carries the collider instead).
#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct ShapeRaycastHit {
    ShapeId shape;
    BodyId body;
    uint64_t userId = 0;  // the shape's
    Vector3 point, normal;
    float distance = 0;  // metres along the ray
};

}  // namespace engine
