/*
 * Keeps a body within a rope's length of its anchor by correcting its position and velocity
 * directly.
 */
#include "demo/RopeLink.h"

#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace cuff {

bool HoldOnRope(Rigidbody& body, const Vector3& anchor, float length) {
    Vector3 p = body.position();
    Vector3 d = p - anchor;
    float dist = d.magnitude();
    // The second test protects the division below when length is zero or negative.
    if (dist <= length || dist < 1e-5f) return false;
    Vector3 n = d / dist;
    body.position(anchor + n * length);
    Vector3 v = body.velocity();
    float outward = Vector3::Dot(v, n);
    if (outward > 0) body.velocity(v - n * outward);
    return true;
}

}  // namespace cuff
