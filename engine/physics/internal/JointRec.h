// Private to the physics world: what it keeps per joint.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/physics/JointDesc.h"

namespace engine::physics_internal {

// A joint: its frames in each body's own frame (B's in world space when B is none), kept so the
// Bullet constraint can be made again whenever a body's centre of mass moves.
struct JointRec {
    uint32_t id = 0;
    JointDesc desc;
    btTransform frameA = btTransform::getIdentity(), frameB = btTransform::getIdentity();
    std::unique_ptr<btTypedConstraint> constraint;
};

}  // namespace engine::physics_internal
