// RopeLink: what makes a body hang on a rope — it may come closer to the anchor but never go further
// than the rope's length; at the full length its outward speed is taken away, so it swings.
#pragma once

#include "engine/core/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace cuff {

// Applies the rope to the body now (call from FixedUpdate). True when the rope is taut.
bool HoldOnRope(engine::Rigidbody& body, const engine::Vector3& anchor, float length);

}  // namespace cuff
