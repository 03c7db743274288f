// Joint: follows its two bodies in and out of the physics world.
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Reflection.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Joint::Reflect(TypeBuilder<Joint>& t) {
    t.Field(CUFF_MEMBER(Joint, connectedBody))
        .Field(CUFF_MEMBER(Joint, anchor))
        .Field(CUFF_MEMBER(Joint, axis))
        .Field(CUFF_MEMBER(Joint, enableCollision));
}

void Joint::Sync() {
    const Rigidbody* own = gameObject()->GetComponent<Rigidbody>();
    const Rigidbody* other = connectedBody.get();
    // A body that is missing or disabled yields the empty id, which makes the joint not ready.
    const BodyId a = own && own->isActiveAndEnabled() ? own->bodyId() : BodyId{};
    const BodyId b = other && other->isActiveAndEnabled() ? other->bodyId() : BodyId{};
    // An empty connectedBody is fine and ties to the world; one that is set must have a valid id.
    const bool ready = a && (!other || b);
    // Called each fixed step, so an unchanged pair must return here; remaking it would take the
    // current poses as a new rest pose.
    if (joint_ && ready && a == madeA_ && b == madeB_) return;
    // Comes before the readiness test, so a joint whose body has gone is removed even when no new
    // one can be made.
    Release();
    if (!ready || !isActiveAndEnabled()) return;
    PhysicsWorld& physics = PhysicsSystem::Of(world()).physicsWorld();
    JointDesc d;
    Describe(d);
    d.bodyA = a;
    d.bodyB = b;
    // The body's frame carries no scale, so the anchor takes it here: (0, 1, 0) at scale 2 becomes
    // (0, 2, 0).
    d.anchor = Vector3::Scale(anchor, transform().lossyScale());
    d.axis = axis;
    d.enableCollision = enableCollision;
    joint_ = physics.CreateJoint(d);
    madeA_ = a;
    madeB_ = b;
}

void Joint::Release() {
    // Without the system (the world tearing down) the joints went with its physics world.
    if (joint_)
        if (auto* system = world().GetSystem<PhysicsSystem>()) system->physicsWorld().DestroyJoint(joint_);
    joint_ = {};
    madeA_ = madeB_ = {};
}

}  // namespace engine
