// Bezier: curve points for arcs (the effect mover's curved flight).
#pragma once

#include "engine/core/Vector3.h"

namespace cuff::Bezier {

// Quadratic curve through p0 (t = 0) and p2 (t = 1), pulled towards p1. t is not limited, so
// values past 1 carry on along the parabola.
inline engine::Vector3 Quad(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                            float t) {
    float a = 1 - t;
    return p0 * (a * a) + p1 * (a * 2 * t) + p2 * (t * t);
}

}  // namespace cuff::Bezier
