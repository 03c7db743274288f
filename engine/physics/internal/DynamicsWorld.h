// Private to the physics world: Bullet's dynamics world with its predictive-contact pass
// narrowed to the bodies it can change. It keeps Bullet's own order and arithmetic, so a world
// steps exactly as Bullet's would (tests/engine/physics/DynamicsWorldTest.cpp).
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::physics_internal {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Bullet works out every awake body's predicted move here only to compare it with the body's
    // sweep threshold: here only for bodies that have one.
    void createPredictiveContacts(btScalar dt) override;

private:
    btAlignedObjectArray<btRigidBody*> sweeping_;
};

}  // namespace engine::physics_internal
