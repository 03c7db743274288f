// PhysicsWorld: the Bullet world itself, gravity, the layer matrix and the pair filter. Bodies,
// shapes, joints, the step, contacts and queries each have a file of their own (see
// internal/WorldImpl.h).
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using namespace physics_internal;

PhysicsWorld::Impl::Impl() {
    std::fill(std::begin(layerMasks), std::end(layerMasks), ~0u);
    filter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(gravity);
    // Sleeping bodies keep their boxes; code that moves anything updates its box itself.
    world.setForceUpdateAllAabbs(false);
    // New pairs from one tree-against-tree pass per step, not one query per moved object.
    broadphase.m_deferedcollide = true;
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &alignedBoxes);
    // Game contacts are mostly boxes resting or sliding on a floor: a few solver passes settle
    // them (measured: 10 passes cost twice as much for no visible difference here).
    world.getSolverInfo().m_numIterations = kSolverIterations;
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's world touches its objects when it dies, so take them out first.
    for (BodyRec* b : bodies)
        for (uint32_t jid : b->joints)
            if (JointRec* j = joints.Find(jid); j && j->constraint) {
                world.removeConstraint(j->constraint.get());
                j->constraint.reset();
            }
    for (BodyRec* b : bodies) RemoveFromWorld(*b);
}

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                             btBroadphaseProxy* p1) const {
    // Everything from the proxies' bits, which the broadphase has at hand; the objects only for
    // bodies a joint keeps apart (the bones of a limb never pair).
    const uint32_t g0 = static_cast<uint32_t>(p0->m_collisionFilterGroup);
    const uint32_t g1 = static_cast<uint32_t>(p1->m_collisionFilterGroup);
    if (PairBits::Body(g0) == PairBits::Body(g1)) return false;
    if (!(impl->layerMasks[PairBits::Layer(g0)] & (1u << PairBits::Layer(g1)))) return false;
    if ((g0 | g1) & PairBits::kKeptApart) {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!o0->checkCollideWith(o1) || !o1->checkCollideWith(o0)) return false;
    }
    const BodyType t0 = PairBits::Type(g0), t1 = PairBits::Type(g1);
    if ((g0 | g1) & PairBits::kTrigger) {
        // A body without solid shapes stands in the broadphase by a placeholder, which meets nothing.
        constexpr uint32_t kShaped = PairBits::kSolid | PairBits::kTrigger;
        if (!(g0 & kShaped) || !(g1 & kShaped)) return false;
        return t0 != BodyType::Static || t1 != BodyType::Static;
    }
    if (!(g0 & g1 & PairBits::kSolid)) return false;
    return t0 == BodyType::Dynamic || t1 == BodyType::Dynamic;
}

void PhysicsWorld::Impl::RefreshLayers(int a, int b) {
    for (BodyRec* body : bodies) {
        bool touched = body->layer == a || body->layer == b;
        for (uint32_t sid : body->shapes) {
            int l = shapes.Find(sid)->desc.layer;
            touched = touched || l == a || l == b;
        }
        if (touched) Rebuild(*body);
    }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->gravity = ToBt(g);
    impl_->world.setGravity(impl_->gravity);  // skips bodies flagged without gravity
    for (BodyRec* b : impl_->bodies)
        if (b->type == BodyType::Dynamic && b->useGravity) b->rb->activate(true);
}
Vector3 PhysicsWorld::Gravity() const { return FromBt(impl_->gravity); }

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        impl_->layerMasks[a] |= 1u << b;
        impl_->layerMasks[b] |= 1u << a;
    } else {
        impl_->layerMasks[a] &= ~(1u << b);
        impl_->layerMasks[b] &= ~(1u << a);
    }
    impl_->RefreshLayers(a, b);
}
bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (impl_->layerMasks[a] & (1u << b)) != 0;
}

size_t PhysicsWorld::BodySlotCount() const { return impl_->bodyTable.SlotCount(); }
size_t PhysicsWorld::ShapeSlotCount() const { return impl_->shapes.SlotCount(); }

}  // namespace engine
