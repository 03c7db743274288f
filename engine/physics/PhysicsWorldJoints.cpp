// PhysicsWorld joints: hinges and cone-twists between two bodies or one body and the world.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using namespace physics_internal;

namespace {

// A rotation whose x axis is `first` and whose z axis is `second` made square to it.
btMatrix3x3 Basis(const Vector3& first, const Vector3& second) {
    btVector3 x = ToBt(first);
    if (!(x.length2() > 1e-12f)) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 z = ToBt(second);
    z -= x * x.dot(z);
    if (!(z.length2() > 1e-8f))
        z = x.cross(std::fabs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0));
    z.normalize();
    const btVector3 y = z.cross(x);
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

}  // namespace

void PhysicsWorld::Impl::BuildJoint(JointRec& j) {
    if (j.constraint) {
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    BodyRec* a = bodyTable.Find(j.desc.bodyA.value);
    BodyRec* b = bodyTable.Find(j.desc.bodyB.value);
    if (!a) return;
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
    const btTransform fa = a->comInverse * j.frameA;
    const btTransform fb = b ? b->comInverse * j.frameB : j.frameB;
    constexpr float kRad = 0.017453292f;
    const JointDesc& d = j.desc;
    if (d.kind == JointDesc::Hinge) {
        auto hinge = std::make_unique<btHingeConstraint>(*a->rb, rbB, fa, fb);
        if (d.useLimits) hinge->setLimit(d.minLimit * kRad, d.maxLimit * kRad);
        j.constraint = std::move(hinge);
    } else {
        auto cone = std::make_unique<btConeTwistConstraint>(*a->rb, rbB, fa, fb);
        cone->setLimit(std::max(d.swing1Limit, 0.0f) * kRad, std::max(d.swing2Limit, 0.0f) * kRad,
                       std::max(d.twistLimit, 0.0f) * kRad, 0.9f, 0.3f, 0.8f);
        j.constraint = std::move(cone);
    }
    // The world's few solver passes suit resting contacts; a chain of limbs swinging into its
    // limits needs more, and only joint rows take them (contacts stay at the world's count).
    j.constraint->setOverrideNumSolverIterations(kJointSolverIterations);
    world.addConstraint(j.constraint.get(), !d.enableCollision);
    if (!d.enableCollision)
        for (BodyRec* side : {a, b})
            if (side && side->inWorld)
                side->rb->getBroadphaseHandle()->m_collisionFilterGroup |= PairBits::kKeptApart;
    if (a->type == BodyType::Dynamic) a->rb->activate(true);
    if (b && b->type == BodyType::Dynamic) b->rb->activate(true);
}

void PhysicsWorld::Impl::DestroyJoint(uint32_t id) {
    JointRec* j = joints.Find(id);
    if (!j) return;
    if (j->constraint) world.removeConstraint(j->constraint.get());
    for (BodyId side : {j->desc.bodyA, j->desc.bodyB})
        if (BodyRec* b = bodyTable.Find(side.value)) std::erase(b->joints, id);
    joints.Erase(id);
    --jointCount;
}

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
    BodyRec* a = impl_->Find(desc.bodyA);
    BodyRec* b = desc.bodyB ? impl_->Find(desc.bodyB) : nullptr;
    if (!a || (desc.bodyB && !b) || a == b || (!b && a->type != BodyType::Dynamic)) return {};
    uint32_t id = 0;
    JointRec* j = impl_->joints.Add(id);
    if (!j) return {};
    j->id = id;
    j->desc = desc;
    // A JointDesc::Hinge turns about the frame's z axis, a cone-twist twists about its x axis.
    // (The hinge takes the cone-twist basis with its axes turned round: x, y, z become z, x, y.)
    btMatrix3x3 basis = Basis(desc.axis, desc.swingAxis);
    if (desc.kind == JointDesc::Hinge) basis = basis * btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0);
    j->frameA = btTransform(basis, ToBt(desc.anchor));
    const btTransform worldFrame = a->Pose() * j->frameA;
    j->frameB = b ? b->Pose().inverse() * worldFrame : worldFrame;
    ++impl_->jointCount;
    a->joints.push_back(id);
    if (b) b->joints.push_back(id);
    impl_->BuildJoint(*j);
    return JointId{id};
}

void PhysicsWorld::DestroyJoint(JointId joint) { impl_->DestroyJoint(joint.value); }
bool PhysicsWorld::IsValid(JointId joint) const { return impl_->joints.Find(joint.value) != nullptr; }
size_t PhysicsWorld::JointCount() const { return impl_->jointCount; }
}  // namespace engine
