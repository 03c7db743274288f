// ColliderUtils: random points in a collider's world-space axis-aligned bounds.
#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class BoxCollider;
}

namespace cuff::ColliderUtils {

// A point in the box collider's world-space axis-aligned bounds at its current pose.
engine::Vector3 RandomPoint(const engine::BoxCollider& box);

// Uniform in the bounds, x then y then z from the engine generator, every end included. For a
// rotated box the bounds are larger than the box, so the point may lie outside the box itself.
engine::Vector3 RandomPoint(const engine::Aabb& bounds);

}  // namespace cuff::ColliderUtils
