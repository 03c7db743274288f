// NavMeshUtils: rejection sampling over the live navigation meshes.
#include "util/NavMeshUtils.h"

#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"

namespace cuff::NavMeshUtils {

bool RandomPoint(const engine::Vector3& center, float range, engine::Vector3& result) {
    constexpr int kTries = 30;
    constexpr float kSnapDistance = 1.0f;
    for (int i = 0; i < kTries; ++i) {
        // The offset is vertical too: with range 20 over flat ground, a draw 15 units up is beyond
        // the 1 unit snap and uses up a try.
        engine::Vector3 p = center + engine::Random::insideUnitSphere() * range;
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(p, hit, kSnapDistance, engine::NavMesh::AllAreas)) {
            result = hit.position;
            return true;
        }
    }
    // Overwrites the caller's value; the origin can also be a real hit, so only the return value
    // tells failure.
    result = engine::Vector3::zero();
    return false;
}

}  // namespace cuff::NavMeshUtils
