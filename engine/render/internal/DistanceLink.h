// The distance constraint that ropes and nets relax: one link's ends pulled or pushed back to
// its rest length, the correction shared by the ends that are free to move.
#pragma once

#include "engine/core/Vector3.h"

namespace engine::render_internal {

inline void RelaxLink(Vector3& a, Vector3& b, float rest, bool aFree, bool bFree) {
    const Vector3 d = b - a;
    const float dist = d.magnitude();
    if (dist < 1e-6f) return;
    const Vector3 fix = d * ((dist - rest) / dist);
    if (aFree && bFree) {
        a += fix * 0.5f;
        b -= fix * 0.5f;
    } else if (aFree) {
        a += fix;
    } else if (bFree) {
        b -= fix;
    }
}

}  // namespace engine::render_internal
