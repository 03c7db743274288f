#include "engine/physics/internal/DynamicsWorld.h"

namespace engine::physics_internal {

// Bullet predicts every awake body's move here only to compare it with the body's sweep
// threshold; a body whose threshold is zero never sweeps, so it only has its hit fraction reset.
void DynamicsWorld::createPredictiveContacts(btScalar dt) {
    releasePredictiveContacts();
    sweeping_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getCcdSquareMotionThreshold() != 0)
            sweeping_.push_back(body);
        else
            body->setHitFraction(1.f);
    }
    if (sweeping_.size() > 0) createPredictiveContactsInternal(&sweeping_[0], sweeping_.size(), dt);
}

}  // namespace engine::physics_internal
