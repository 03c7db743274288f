// PhysicsWorld queries: sphere overlaps and ray casts against the pose after the last step or write.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using namespace physics_internal;

// Answers sphere overlaps and ray casts by letting Bullet's broadphase propose objects and then
// narrowing these down to single shapes. Both queries refresh stale bounding boxes first, then run
// a callback whose needsCollision asks Visible about an object as a whole and whose
// addSingleResult maps the child index to a shape and puts that shape to Accepts. Rays against
// boxes leave Bullet's path: needsCollision tests them with RayBox, feeds a hit to the same
// addSingleResult and returns false, so that Bullet does not test them again.
void PhysicsWorld::Impl::EnsureAabbs() {
    if (!aabbsStale) return;
    world.updateAabbs();
    aabbsStale = false;
}

// Broadphase test; solid children are checked one by one by Accepts.
bool PhysicsWorld::Impl::Visible(const Owner& o, uint32_t layerMask, bool includeTriggers) const {
    // A layer is a bit position in the 32-bit mask, so it must lie in 0 to 31; mask 8 lets layer 3
    // through.
    if (o.trigger) return includeTriggers && (layerMask & (1u << LayerOf(*o.trigger)));
    // One solid on a wanted layer lets the whole body pass: with solids on layers 0 and 3, mask 8
    // passes the body, and the layer 0 child has to be dropped later.
    for (const ShapeRec* s : o.body->solids)
        if (layerMask & (1u << LayerOf(*s))) return true;
    return false;
}

std::vector<ShapeId> PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                                 bool includeTriggers) const {
    struct Callback : btCollisionWorld::ContactResultCallback {
        const Impl* impl;
        const btCollisionObject* self;
        uint32_t mask;
        bool triggers;
        std::vector<const ShapeRec*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            auto* w = static_cast<const Owner*>(o->getUserPointer());
            return w && impl->Visible(*w, mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // A positive distance is a gap, so the point is no overlap; shapes that just touch, at
            // 0, count.
            if (cp.getDistance() > 0) return 0;
            // Bullet may put the query sphere on either side of the pair, so the child index must
            // be taken from the side that is not the sphere.
            bool selfFirst = w0->getCollisionObject() == self;
            const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            auto* w = static_cast<const Owner*>(other->getUserPointer());
            if (!w) return 0;
            ShapeRec* s = ShapeFor(*w, selfFirst ? index1 : index0);
            if (Impl::Accepts(s, mask)) found.push_back(s);
            return 0;
        }
    };
    // The broadphase culls with its stored boxes, so a stale box could hide an object that has
    // moved since.
    impl_->EnsureAabbs();
    btSphereShape sphere(std::max(std::fabs(radius), kMinExtent));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    Callback cb;
    cb.impl = impl_.get();
    cb.self = &query;
    cb.mask = layerMask;
    cb.triggers = includeTriggers;
    impl_->world.contactTest(&query, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ShapeRec* x, const ShapeRec* y) { return x->order < y->order; });
    // A shape is pushed once per contact point. unique drops only neighbours, so it relies on the
    // sort by order having put equal pointers side by side.
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    std::vector<ShapeId> out;
    out.reserve(cb.found.size());
    for (const ShapeRec* s : cb.found) out.push_back(ShapeId{s->id});
    return out;
}

namespace {
// Where the segment from -> to enters the box (world pose t, half extents h): the fraction along
// it and the face normal. Bullet's ray-versus-convex test is iterative and on long flat boxes (a
// track piece) misses or stops short by most of a unit, so boxes are tested exactly here.
bool RayBox(const btTransform& t, const btVector3& h, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
    btTransform inv = t.inverse();
    // In the box's own space its faces are square to the axes, which leaves three slab tests. d
    // spans the whole segment, so the values below are fractions of it. inverse() needs t to be a
    // pure rotation and translation.
    btVector3 a = inv(from), d = inv(to) - a;
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, where the division would blow up: the segment lies
        // between them for its whole length or misses the box.
        if (btFabs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        // With h = 1, a = -5 and d = 10 this gives 0.4 and 0.6, entering by the -i face. With a =
        // 5 and d = -10 it gives 0.6 and 0.4, so they are swapped and the sign becomes 1.
        btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
        btScalar s = -1;  // entering through the -i face
        if (t0 > t1) std::swap(t0, t1), s = 1;
        // The segment is in the box only once it is inside all three slabs, so the slab entered
        // last gives both the fraction and the face.
        if (t0 > enter) enter = t0, axis = i, sign = s;
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;  // starts inside: no surface crossed, as Bullet reports it
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    fraction = enter;
    normal = t.getBasis() * n;
    return true;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           uint32_t layerMask, ShapeRaycastHit& hit, bool includeTriggers) const {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        const Impl* impl = nullptr;
        uint32_t mask = ~0u;
        bool triggers = false;
        int childIndex = -1;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            auto* w = static_cast<const Owner*>(o->getUserPointer());
            if (!w || !impl->Visible(*w, mask, triggers)) return false;
            // Boxes, bare or all the children of a compound, are tested here (RayBox).
            const btCollisionShape* shape = o->getCollisionShape();
            // Bullet declares needsCollision const, yet the box tests must record their hits here.
            auto* self = const_cast<Callback*>(this);
            if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                self->TestBox(o, o->getWorldTransform(), *static_cast<const btBoxShape*>(shape), -1);
                return false;
            }
            if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
                auto* compound = static_cast<const btCompoundShape*>(shape);
                // One child that is not a box hands the whole compound to Bullet, boxes included,
                // so no child is tested twice.
                for (int i = 0; i < compound->getNumChildShapes(); ++i)
                    if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
                for (int i = 0; i < compound->getNumChildShapes(); ++i)
                    self->TestBox(o, o->getWorldTransform() * compound->getChildTransform(i),
                                  *static_cast<const btBoxShape*>(compound->getChildShape(i)), i);
                return false;
            }
            return true;
        }
        void TestBox(const btCollisionObject* o, const btTransform& t, const btBoxShape& box, int child) {
            btScalar f = 0;
            btVector3 n;
            // The closest fraction starts at 1 and shrinks with each accepted hit, so a tie keeps
            // the earlier shape.
            if (!RayBox(t, box.getHalfExtentsWithMargin(), m_rayFromWorld, m_rayToWorld, f, n) ||
                f >= m_closestHitFraction)
                return;
            // The child index travels in m_triangleIndex, as in Bullet's own compound ray test, so
            // addSingleResult reads both kinds of hit alike.
            btCollisionWorld::LocalShapeInfo info{-1, child};
            btCollisionWorld::LocalRayResult r(o, child >= 0 ? &info : nullptr, n, f);
            addSingleResult(r, true);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            auto* w = static_cast<const Owner*>(r.m_collisionObject->getUserPointer());
            // A child on a masked-out layer must not shorten the ray for the others.
            if (!w || !Impl::Accepts(ShapeFor(*w, child), mask)) return m_closestHitFraction;
            // Must change together with the object and fraction kept by the base class, since
            // Raycast finds the shape from object and child index afterwards.
            childIndex = child;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    };
    Vector3 dir = direction.normalized();
    // Written as a negation so that a NaN distance is turned away along with zero and negative
    // ones.
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    float length = std::min(maxDistance, 1e6f);  // an infinite ray is a long one
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    impl_->EnsureAabbs();
    Callback cb(from, to);
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.triggers = includeTriggers;
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    auto* w = static_cast<const Owner*>(cb.m_collisionObject->getUserPointer());
    ShapeRec* s = w ? ShapeFor(*w, cb.childIndex) : nullptr;
    if (!s) return false;
    hit.shape = ShapeId{s->id};
    hit.body = BodyId{s->body->id};
    hit.userId = s->desc.userId;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    // The fraction is of the capped length, not of maxDistance: 0.25 along a ray of 40 is 10.
    hit.distance = cb.m_closestHitFraction * length;
    return true;
}
}  // namespace engine
