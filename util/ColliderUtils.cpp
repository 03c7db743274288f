// ColliderUtils: sampling of world bounds.
#include "util/ColliderUtils.h"

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"

namespace cuff::ColliderUtils {

engine::Vector3 RandomPoint(const engine::Aabb& bounds) {
    // Separate statements: the draw order x, y, z is part of the result under a fixed seed.
    float x = engine::Random::Range(bounds.min.x, bounds.max.x);
    float y = engine::Random::Range(bounds.min.y, bounds.max.y);
    float z = engine::Random::Range(bounds.min.z, bounds.max.z);
    return {x, y, z};
}

engine::Vector3 RandomPoint(const engine::BoxCollider& box) { return RandomPoint(box.bounds()); }

}  // namespace cuff::ColliderUtils
