// NavMeshUtils: random reachable points on the navigation mesh.
#pragma once

#include "engine/core/Vector3.h"

namespace cuff::NavMeshUtils {

// Up to 30 tries: a random point in the sphere of `range` around center, moved to the nearest
// point of the navigation mesh within 1 unit. The first that lands gives result and true; after
// 30 misses result is (0, 0, 0) and the answer false. Draws from the engine generator.
bool RandomPoint(const engine::Vector3& center, float range, engine::Vector3& result);

}  // namespace cuff::NavMeshUtils
