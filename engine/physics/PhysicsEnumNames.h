// Names of the physics enums for data files (scene and template fields of these types).
#pragma once

#include "engine/io/Reflection.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

CUFF_ENUM_NAMES(ForceMode, Force, Acceleration, Impulse, VelocityChange)
CUFF_ENUM_NAMES(CollisionDetection, Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative)
// Rigidbody.constraints is a list of these; the combined names are accepted as well.
CUFF_ENUM_NAMES(RigidbodyConstraints, None = 0, FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8,
                FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64, FreezePosition = 14,
                FreezeRotation = 112, FreezeAll = 126)

}  // namespace engine
