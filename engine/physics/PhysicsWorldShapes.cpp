// PhysicsWorld shapes: Bullet shapes from descriptions, and adding, changing and removing them.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using namespace physics_internal;

namespace physics_internal {

// Turns shape descriptions into Bullet shapes and keeps bodies in step as shapes are added,
// changed and removed. LocalPose and BuildShape derive a shape's place in its body, its collision
// shape from the cache and its inner radius; the editing methods then call Rebuild on the body,
// except where a trigger has merely moved. Bullet holds plain pointers to collision shapes, so a
// body leaves the world and is given the placeholder before a shape it uses is dropped or
// replaced.
btTransform LocalPose(const ShapeDesc& d) {
    btTransform objectPose = MakeTransform(d.localPosition, d.localRotation);
    // The centre is scaled here and then turned by the object's rotation, while localPosition is
    // taken unscaled: position (1, 0, 0), no rotation, centre (0, 1, 0) and scale 2 give (1, 2,
    // 0).
    btTransform centre(btQuaternion::getIdentity(), ToBt(Vector3::Scale(d.center, d.scale)));
    return objectPose * centre;
}

void BuildShape(ShapeRec& s, ShapeCache& cache) {
    const ShapeDesc& d = s.desc;
    Vector3 absScale{std::fabs(d.scale.x), std::fabs(d.scale.y), std::fabs(d.scale.z)};
    s.local = LocalPose(d);
    switch (d.kind) {
        case ShapeDesc::Box: {
            // Mirrored scales and flat sizes still give a solid box: size 2 with scale -3 gives a
            // half extent of 3, and size 0 is raised to kMinExtent.
            btVector3 half(std::max(std::fabs(d.size.x * absScale.x) * 0.5f, kMinExtent),
                           std::max(std::fabs(d.size.y * absScale.y) * 0.5f, kMinExtent),
                           std::max(std::fabs(d.size.z * absScale.z) * 0.5f, kMinExtent));
            float minHalf = half[half.minAxis()];
            // Thin boxes need a thinner margin, or the margin would eat the whole box.
            s.shape = cache.Get(ShapeCache::Box, half.x(), half.y(), half.z(),
                                std::min(kDefaultBoxMargin, 0.2f * minHalf));
            s.innerRadius = minHalf;
            break;
        }
        case ShapeDesc::Sphere: {
            // A sphere cannot be stretched, so the largest scale wins: radius 0.5 with scale (1,
            // 2, 3) gives 1.5.
            float r =
                std::max(std::fabs(d.radius) * std::max({absScale.x, absScale.y, absScale.z}), kMinExtent);
            s.shape = cache.Get(ShapeCache::Sphere, r);
            s.innerRadius = r;
            break;
        }
        case ShapeDesc::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            // The two axes across the capsule: for axis 1 they are 2 and 0.
            float across = std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
            float r = std::max(std::fabs(d.radius) * across, kMinExtent);
            float h = std::fabs(d.height) * absScale[axis];
            // The height includes the round caps, but Bullet wants only the part between them:
            // height 2 with radius 0.5 leaves 1. A height below twice the radius leaves 0, which
            // is a ball.
            float cylinder = std::max(0.0f, h - 2.0f * r);
            const ShapeCache::Kind kinds[] = {ShapeCache::CapsuleX, ShapeCache::CapsuleY,
                                              ShapeCache::CapsuleZ};
            s.shape = cache.Get(kinds[axis], r, cylinder);
            s.innerRadius = r;
            break;
        }
    }
}

}  // namespace physics_internal

ShapeId PhysicsWorld::AddShape(BodyId id, const ShapeDesc& desc) {
    BodyRec* b = impl_->Find(id);
    if (!b) return {};
    uint32_t sid = 0;
    ShapeRec* s = impl_->shapes.Add(sid);
    if (!s) return {};
    s->id = sid;
    // OverlapSphere sorts its results by this number, so it must keep rising from shape to shape.
    s->order = impl_->nextShapeOrder++;
    s->body = b;
    s->desc = desc;
    BuildShape(*s, impl_->shapeCache);
    b->shapes.push_back(sid);
    impl_->Rebuild(*b);
    return ShapeId{sid};
}

void PhysicsWorld::RemoveShape(ShapeId id) {
    ShapeRec* s = impl_->Find(id);
    if (!s) return;
    // Taken now because s must not be used once the record is erased.
    BodyRec& b = *s->body;
    impl_->RemoveFromWorld(b);  // before the shape dies: Bullet still points at it
    b.rb->setCollisionShape(&impl_->placeholder);
    std::erase(b.shapes, id.value);
    impl_->shapes.Erase(id.value);
    impl_->Rebuild(b);
}

void PhysicsWorld::UpdateShape(ShapeId id, const ShapeDesc& desc) {
    ShapeRec* s = impl_->Find(id);
    if (!s) return;
    BodyRec& b = *s->body;
    // A trigger that only moved within its body (a crowd member tilting) has an object of its
    // own: move that, rather than rebuilding the whole body every step.
    const ShapeDesc& was = s->desc;
    if (was.userId != desc.userId || was.userPointer != desc.userPointer || was.isTrigger != desc.isTrigger)
        ++impl_->identityEpoch;
    // Pose fields are left out because they may differ. A new field that affects the Bullet object
    // must be compared here, or a change to it would pass as a mere move and never reach Bullet.
    const bool onlyMoved = was.kind == desc.kind && was.center == desc.center && was.size == desc.size &&
                           was.radius == desc.radius && was.height == desc.height &&
                           was.direction == desc.direction && was.scale == desc.scale &&
                           was.isTrigger == desc.isTrigger && was.enabled == desc.enabled &&
                           was.userId == desc.userId && was.layer == desc.layer &&
                           was.friction == desc.friction && was.bounciness == desc.bounciness;
    if (s->triggerObject && desc.isTrigger && desc.enabled && onlyMoved) {
        s->desc = desc;
        s->local = LocalPose(desc);
        s->triggerObject->setWorldTransform(b.Pose() * s->local);
        if (b.inWorld) impl_->world.updateSingleAabb(s->triggerObject.get());
        return;
    }
    // The order matters: the body leaves the world first, then the objects that point at the old
    // shape go, and only then does BuildShape replace it.
    impl_->RemoveFromWorld(b);
    s->triggerObject.reset();
    b.rb->setCollisionShape(&impl_->placeholder);
    b.compound.reset();
    s->desc = desc;
    BuildShape(*s, impl_->shapeCache);
    impl_->Rebuild(b);
}

bool PhysicsWorld::IsValid(ShapeId id) const { return impl_->Find(id) != nullptr; }
BodyId PhysicsWorld::ShapeBody(ShapeId id) const {
    ShapeRec* s = impl_->Find(id);
    return s ? BodyId{s->body->id} : BodyId{};
}
const ShapeDesc* PhysicsWorld::Shape(ShapeId id) const {
    ShapeRec* s = impl_->Find(id);
    // Points into the shape's own record: UpdateShape changes what it shows, and RemoveShape ends
    // its life.
    return s ? &s->desc : nullptr;
}

Aabb PhysicsWorld::ShapeBounds(ShapeId id) const {
    ShapeRec* s = impl_->Find(id);
    if (!s) return {};
    btVector3 mn, mx;
    s->shape->getAabb(s->body->Pose() * s->local, mn, mx);
    return {FromBt(mn), FromBt(mx)};
}
}  // namespace engine
