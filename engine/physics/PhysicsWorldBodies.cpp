// PhysicsWorld bodies: making and removing them, their settings, poses and velocities, and how a
// body is put together in Bullet from its shapes.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using namespace physics_internal;

// The owners' cached answers, after any change to the body's shapes, type or layer.
void PhysicsWorld::Impl::RefreshOwners(BodyRec& b) {
    // Each owner caches the layer, type and solid flag that AddToWorld packs into the pair bits,
    // so this has to run before the body goes back into the world.
    auto fill = [&](Owner& o) {
        o.layer = LayerOf(o);
        o.type = b.type;
        o.solid = !b.solids.empty();
    };
    fill(b.owner);
    for (uint32_t sid : b.shapes) {
        ShapeRec& s = *shapes.Find(sid);
        // Solid shapes answer through the body's own owner; only a shape with a trigger object
        // needs its own filled.
        if (s.triggerObject) fill(s.owner);
    }
}

void PhysicsWorld::Impl::AddToWorld(BodyRec& b) {
    if (b.inWorld) return;
    // One joint without enableCollision is enough to set this. It makes the pair filter call
    // checkCollideWith on both objects, a cost other bodies are spared.
    bool keptApart = false;  // by a joint: the pair filter must ask Bullet's objects
    for (uint32_t jid : b.joints)
        if (const JointRec* j = joints.Find(jid)) keptApart = keptApart || !j->desc.enableCollision;
    world.addRigidBody(b.rb, PairBits::Of(b.owner, b.id, keptApart), PairBits::kMask);
    // Asleep, a static body's box is skipped by the world's update each step, since forced box
    // updates are off; Teleport refreshes the box itself.
    if (b.type == BodyType::Static) b.rb->forceActivationState(ISLAND_SLEEPING);
    for (uint32_t sid : b.shapes) {
        ShapeRec& s = *shapes.Find(sid);
        if (s.triggerObject)
            world.addCollisionObject(s.triggerObject.get(), PairBits::Of(s.owner, b.id, false),
                                     PairBits::kMask);
    }
    b.inWorld = true;
}

// Has to run before a shape, trigger object or rigid body is freed or restructured, because
// Bullet's world holds raw pointers to them.
void PhysicsWorld::Impl::RemoveFromWorld(BodyRec& b) {
    if (!b.inWorld) return;
    for (uint32_t sid : b.shapes) {
        ShapeRec& s = *shapes.Find(sid);
        if (s.triggerObject) world.removeCollisionObject(s.triggerObject.get());
    }
    world.removeRigidBody(b.rb);
    b.inWorld = false;
}

// Expects solids, compound and mass to be current, so Rebuild fills the lists before it calls
// Configure.
btVector3 PhysicsWorld::Impl::LocalInertia(const BodyRec& b) const {
    btVector3 inertia(0, 0, 0);
    if (b.solids.empty()) {
        // From 0.4 * m * r * r with r = 0.5: a 10 kg body gets 1 on each axis. Zero would not do,
        // as Bullet reads zero inertia as an axis that cannot turn.
        float i = 0.1f * b.mass;  // a 0.5 m solid sphere
        return {i, i, i};
    }
    if (b.solids.size() == 1) {
        // No offset term is needed: with one solid, Rebuild puts the centre of mass at that
        // shape's own centre.
        b.solids.front()->shape->calculateLocalInertia(b.mass, inertia);  // about its own centre
        return inertia;
    }
    b.compound->calculateLocalInertia(b.mass, inertia);  // Bullet's box approximation
    return inertia;
}

// Flags, mass, factors, gravity and CCD from the body's settings; the body is out of the world.
void PhysicsWorld::Impl::Configure(BodyRec& b) {
    btRigidBody& rb = *b.rb;
    // Both type flags are cleared first, since the body may have been of another type before.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    switch (b.type) {
        case BodyType::Static:
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            rb.setMassProps(0, btVector3(0, 0, 0));
            // Forced, because a body that was kinematic still has DISABLE_DEACTIVATION, which
            // plain setActivationState will not replace. AddToWorld then puts it to sleep.
            rb.forceActivationState(ACTIVE_TAG);
            break;
        case BodyType::Kinematic:
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            rb.setMassProps(0, btVector3(0, 0, 0));
            // A kinematic body must not fall asleep, or Bullet would stop following its moves.
            rb.forceActivationState(DISABLE_DEACTIVATION);
            break;
        case BodyType::Dynamic:
            rb.setMassProps(b.mass, LocalInertia(b));
            // Only the state left from being kinematic is replaced, or the body could never sleep
            // again. A dynamic body that is asleep stays asleep through a rebuild.
            if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
            break;
    }
    rb.setCollisionFlags(flags);
    // setMassProps changes only the local inertia; this derives the world one from it and the
    // current rotation.
    rb.updateInertiaTensor();
    rb.setLinearFactor(LinearFactor(b.constraints));
    SetAngularFactor(rb, b.constraints);
    int rbFlags = rb.getFlags();
    if (b.useGravity) {
        rb.setFlags(rbFlags & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet keeps a gravity vector per body, so a body that is not dynamic gets an explicit
        // zero.
        rb.setGravity(b.type == BodyType::Dynamic ? gravity : btVector3(0, 0, 0));
    } else {
        rb.setFlags(rbFlags | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    if (b.type == BodyType::Dynamic && b.detection != CollisionDetection::Discrete) {
        // Stands in when there is no solid shape to measure. Otherwise the smallest inner radius
        // counts: solids of 0.5 and 0.2 give r = 0.2, a threshold of 0.1 and a swept sphere of
        // 0.16.
        float r = 0.5f;
        if (!b.solids.empty()) {
            r = b.solids.front()->innerRadius;
            for (const ShapeRec* s : b.solids) r = std::min(r, s->innerRadius);
        }
        // Sweep only when a step moves further than half the thinnest part, with a sphere a
        // little smaller than that part so it does not catch on what the body merely grazes.
        rb.setCcdMotionThreshold(0.5f * r);
        rb.setCcdSweptSphereRadius(0.8f * r);
    } else {
        // A zero threshold turns Bullet's sweep off for this body.
        rb.setCcdMotionThreshold(0);
        rb.setCcdSweptSphereRadius(0);
    }
}

// updateBoxes false: the caller leaves the broadphase boxes to the next step's own update
// (trigger objects are always active, so Bullet refreshes them) or to EnsureAabbs for queries.
void PhysicsWorld::Impl::PlaceTriggers(BodyRec& b, bool updateBoxes) {
    if (b.triggerCount == 0) return;
    btTransform pose = b.Pose();
    for (uint32_t sid : b.shapes) {
        ShapeRec& s = *shapes.Find(sid);
        if (!s.triggerObject) continue;
        // Shape transforms are relative to the body's origin, so this starts from the body's pose
        // and not from the rigid body's transform, which sits at the centre of mass.
        s.triggerObject->setWorldTransform(pose * s.local);
        if (updateBoxes && b.inWorld) world.updateSingleAabb(s.triggerObject.get());
    }
}

// Rebuilds the compound and the trigger objects after any structural change. Taking the
// body out and back in drops its cached pairs, so the filter sees the new rules; pairs that
// still touch are found again within the next step and stay Stay.
void PhysicsWorld::Impl::Rebuild(BodyRec& b) {
    // Comes first: the loop below frees trigger objects the world would still point to, and
    // Configure needs the body out.
    RemoveFromWorld(b);
    // The flag gives the compound a bounding tree over its children, used here only above 8
    // shapes. The rigid body may still point to the old compound until setCollisionShape below, so
    // nothing may use its shape in between.
    b.compound = std::make_unique<btCompoundShape>(b.shapes.size() > 8);
    b.solids.clear();
    b.triggerCount = 0;
    // Read before com changes below: the rigid body stores pose * com, so the old com is needed to
    // get the pose back.
    btTransform pose = b.Pose();
    for (uint32_t sid : b.shapes) {
        ShapeRec& s = *shapes.Find(sid);
        s.triggerObject.reset();
        // A disabled shape stays in the body's list but has neither a trigger object nor a place
        // among the solids.
        if (!s.desc.enabled) continue;
        if (s.desc.isTrigger) {
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(s.shape.get());
            // Triggers of a dynamic body count as kinematic too: the solver never moves them,
            // PlaceTriggers does.
            int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                        (b.type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                    : btCollisionObject::CF_KINEMATIC_OBJECT);
            obj->setCollisionFlags(flags);
            // Static triggers never move by themselves: asleep, the world skips their boxes
            // every step (a move by code updates the box itself).
            obj->forceActivationState(b.type == BodyType::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
            obj->setWorldTransform(pose * s.local);
            s.owner = Owner{};
            s.owner.body = &b;
            s.owner.trigger = &s;
            s.owner.single = true;
            s.owner.side = SideOf(s);
            // Bullet keeps this raw pointer, and solids keeps pointers to the records as well, so
            // a ShapeRec must not move in memory while it is in use here.
            obj->setUserPointer(&s.owner);
            obj->setUserIndex(static_cast<int>(s.order));  // the contacts' shortcut, see Owner::single
            // The body's slot, with which GatherContacts indexes stepVelocities.
            obj->setUserIndex2(static_cast<int>(b.id & IdPool<BodyRec>::kIndexMask));
            s.triggerObject = std::move(obj);
            ++b.triggerCount;
        } else {
            // Children and solids grow together, so child k of the compound is solids[k]. That is
            // how a contact's child index leads back to its shape.
            b.compound->addChildShape(s.local, s.shape.get());
            b.solids.push_back(&s);
        }
    }
    b.owner.single = b.solids.size() == 1;
    b.owner.side = b.owner.single ? SideOf(*b.solids.front()) : ContactSide{};
    // Zero means no single shape: GatherContacts then looks the shape up from the contact's child
    // index.
    b.rb->setUserIndex(b.owner.single ? static_cast<int>(b.solids.front()->order) : 0);
    RefreshOwners(b);
    btCollisionShape* shape = b.compound.get();
    b.com = btTransform::getIdentity();
    if (b.solids.empty()) {
        // Bullet needs some shape on every body. The filter keeps a body without solids from
        // pairing, as its bits lack the solid flag.
        shape = &placeholder;
    } else if (b.solids.size() == 1) {
        // A lone shape is used directly, without the compound around it, and its local transform
        // becomes the centre of mass. With the shape 1 m above the origin, a body at (2, 0, 0)
        // without rotation has its rigid body at (2, 1, 0), and comInverse leads back.
        shape = b.solids.front()->shape.get();
        b.com = b.solids.front()->local;
    }
    b.comInverse = b.com.inverse();
    // Bullet has one friction and one restitution per body, so the lowest friction and the highest
    // bounciness win: frictions 0.4 and 0.6 give 0.4. The huge start value only lets the first
    // shape replace it.
    float friction = b.solids.empty() ? 0.5f : 1e9f, bounciness = 0;
    for (const ShapeRec* s : b.solids) {
        friction = std::min(friction, s->desc.friction);
        bounciness = std::max(bounciness, s->desc.bounciness);
    }
    b.rb->setFriction(friction);
    b.rb->setRestitution(bounciness);
    b.rb->setCollisionShape(shape);
    // With a kinematic move pending, the pose is the target. Writing it here would make the body
    // jump there instead of being moved by the next Step.
    if (!b.hasTarget) {
        b.rb->setCenterOfMassTransform(pose * b.com);
        b.rb->setInterpolationWorldTransform(pose * b.com);
    }
    // Before AddToWorld, because Bullet sorts a body into its lists by its static flag when it is
    // added.
    Configure(b);
    AddToWorld(b);
    aabbsStale = true;
    // The centre of mass may have moved: Bullet's joint frames are relative to it.
    for (uint32_t jid : b.joints)
        if (JointRec* j = joints.Find(jid)) BuildJoint(*j);
}

void PhysicsWorld::Impl::Teleport(BodyRec& b, const btTransform& t) {
    // Only recorded here; a second write before the next Step replaces the first.
    if (b.type == BodyType::Kinematic) {
        b.target = t;
        b.hasTarget = true;
        return;
    }
    b.rb->setCenterOfMassTransform(t * b.com);
    // The interpolation transform is set along with the real one, so Bullet sees no motion between
    // the two.
    b.rb->setInterpolationWorldTransform(t * b.com);
    // Needed for sleeping and static bodies, whose boxes the step does not refresh.
    if (b.inWorld) world.updateSingleAabb(b.rb);
    PlaceTriggers(b);
    if (b.type == BodyType::Dynamic) b.rb->activate(true);
}

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    uint32_t id = 0;
    BodyRec* b = impl_->bodyTable.Add(id);
    if (!b) return {};
    b->id = id;
    b->order = impl_->nextBodyOrder++;
    b->type = desc.type;
    b->layer = ClampLayer(desc.layer);
    b->userId = desc.userId;
    // std::max would pass a NaN through in this argument order, hence the isfinite test; NaN and
    // infinity become 1. Zero and negative masses are raised to kMinMass, as Bullet takes mass 0
    // to mean immovable.
    b->mass = std::isfinite(desc.mass) ? std::max(desc.mass, kMinMass) : 1.0f;
    // With 0.0f as the first argument, std::max turns a NaN into 0 as well as any negative drag.
    b->drag = std::max(0.0f, desc.drag);
    b->angularDrag = std::max(0.0f, desc.angularDrag);
    b->useGravity = desc.useGravity;
    b->constraints = desc.constraints;
    b->detection = desc.detection;
    b->compound = std::make_unique<btCompoundShape>(false);
    // Mass 0 and the placeholder serve only until Rebuild sets the real mass and shape.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &impl_->placeholder);
    info.m_startWorldTransform = MakeTransform(desc.position, desc.rotation);
    info.m_linearDamping = 0;  // drag is ours, see Step
    info.m_angularDamping = 0;
    b->rb = &b->rbStorage.emplace(info);
    b->owner = Owner{};
    b->owner.body = b;
    b->rb->setUserPointer(&b->owner);
    const uint32_t slot = id & IdPool<BodyRec>::kIndexMask;
    // Grown to cover the slot: slot 7 with 5 entries makes 8. The entry is cleared because a
    // reused slot still holds the velocity of the body before.
    if (impl_->stepVelocities.size() <= slot) impl_->stepVelocities.resize(slot + 1, btVector3(0, 0, 0));
    impl_->stepVelocities[slot] = btVector3(0, 0, 0);
    b->rb->setUserIndex2(static_cast<int>(slot));
    impl_->bodies.push_back(b);  // the making order only grows: the list stays sorted
    impl_->movingStale = true;
    impl_->Rebuild(*b);
    if (b->type == BodyType::Dynamic) {
        // Set after Rebuild, since Configure sets the factors that zero locked axes: (3, -2, 0)
        // with y locked becomes (3, 0, 0). Other body types ignore the described velocities.
        b->rb->setLinearVelocity(ToBt(desc.velocity) * b->rb->getLinearFactor());
        b->rb->setAngularVelocity(ToBt(desc.angularVelocity) * b->rb->getAngularFactor());
        b->rb->activate(true);
    }
    return BodyId{id};
}

BodyId PhysicsWorld::CreateBody(BodyType type, const Vector3& position, const Quaternion& rotation,
                                float mass, int layer, uint64_t userId) {
    BodyDesc d;
    d.type = type;
    d.position = position;
    d.rotation = rotation;
    d.mass = mass;
    d.layer = layer;
    d.userId = userId;
    return CreateBody(d);
}

void PhysicsWorld::DestroyBody(BodyId id) {
    BodyRec* b = impl_->Find(id);
    if (!b) return;
    while (!b->joints.empty()) impl_->DestroyJoint(b->joints.back());
    // The body leaves the world before its shapes are erased, because Bullet's objects point to
    // them.
    impl_->RemoveFromWorld(*b);
    for (uint32_t sid : b->shapes) impl_->shapes.Erase(sid);
    auto& list = impl_->bodies;
    // The list is sorted by order and each order is given once, so the lower bound is this very
    // body.
    list.erase(std::lower_bound(list.begin(), list.end(), b->order,
                                [](const BodyRec* x, uint32_t v) { return x->order < v; }));
    impl_->movingStale = true;
    // After this b is no longer usable; its order was needed for the search above.
    impl_->bodyTable.Erase(id.value);
    impl_->aabbsStale = true;
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Find(id) != nullptr; }
size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }
uint64_t PhysicsWorld::BodyUserId(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    return b ? b->userId : 0;
}

Vector3 PhysicsWorld::Position(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    return b ? FromBt(b->Pose().getOrigin()) : Vector3{};
}
Quaternion PhysicsWorld::Rotation(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    return b ? FromBt(b->Pose().getRotation()) : Quaternion{};
}
void PhysicsWorld::GetPositionAndRotation(BodyId id, Vector3& p, Quaternion& q) const {
    BodyRec* b = impl_->Find(id);
    if (!b) {
        p = Vector3{};
        q = Quaternion{};
        return;
    }
    const btTransform pose = b->Pose();
    p = FromBt(pose.getOrigin());
    q = FromBt(pose.getRotation());
}
void PhysicsWorld::SetPosition(BodyId id, const Vector3& p) {
    BodyRec* b = impl_->Find(id);
    if (!b) return;
    // Starts from a pending kinematic target if there is one, so SetPosition followed by
    // SetRotation keeps both changes.
    btTransform t = b->Pose();
    t.setOrigin(ToBt(p));
    impl_->Teleport(*b, t);
}
void PhysicsWorld::SetRotation(BodyId id, const Quaternion& q) {
    BodyRec* b = impl_->Find(id);
    if (!b) return;
    btTransform t = b->Pose();
    t.setRotation(ToBt(q));
    impl_->Teleport(*b, t);
}
void PhysicsWorld::SetPose(BodyId id, const Vector3& p, const Quaternion& q) {
    BodyRec* b = impl_->Find(id);
    if (b) impl_->Teleport(*b, MakeTransform(p, q));
}

Vector3 PhysicsWorld::Velocity(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    return b ? FromBt(b->rb->getLinearVelocity()) : Vector3{};
}
void PhysicsWorld::SetVelocity(BodyId id, const Vector3& v) {
    if (BodyRec* b = impl_->FindDynamic(id)) {
        b->rb->setLinearVelocity(ToBt(v) * b->rb->getLinearFactor());
        b->rb->activate(true);
    }
}
Vector3 PhysicsWorld::AngularVelocity(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    return b ? FromBt(b->rb->getAngularVelocity()) : Vector3{};
}
void PhysicsWorld::SetAngularVelocity(BodyId id, const Vector3& w) {
    if (BodyRec* b = impl_->FindDynamic(id)) {
        b->rb->setAngularVelocity(ToBt(w) * b->rb->getAngularFactor());
        b->rb->activate(true);
    }
}

float PhysicsWorld::Mass(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    // The mass asked for, also for static and kinematic bodies, whose mass in Bullet is 0.
    return b ? b->mass : 0.0f;
}
void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec* b = impl_->Find(id);
    if (!b || !std::isfinite(mass)) return;
    // Kept for any type; a body that turns dynamic later gets it through Configure.
    b->mass = std::max(mass, kMinMass);
    if (b->type == BodyType::Dynamic) {
        // Inertia grows with mass, so both change together: a body without solids going from 2 to
        // 4 kg goes from 0.2 to 0.4.
        b->rb->setMassProps(b->mass, impl_->LocalInertia(*b));
        b->rb->updateInertiaTensor();
        b->rb->activate(true);
    }
}
float PhysicsWorld::Drag(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    return b ? b->drag : 0.0f;
}
void PhysicsWorld::SetDrag(BodyId id, float drag) {
    // Nothing is passed to Bullet, whose own damping stays 0. A NaN ends up as 0 here too.
    if (BodyRec* b = impl_->Find(id)) b->drag = std::max(0.0f, drag);
}
float PhysicsWorld::AngularDrag(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    return b ? b->angularDrag : 0.0f;
}
void PhysicsWorld::SetAngularDrag(BodyId id, float drag) {
    if (BodyRec* b = impl_->Find(id)) b->angularDrag = std::max(0.0f, drag);
}
bool PhysicsWorld::UseGravity(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    return b && b->useGravity;
}
void PhysicsWorld::SetUseGravity(BodyId id, bool on) {
    BodyRec* b = impl_->Find(id);
    if (!b || b->useGravity == on) return;
    b->useGravity = on;
    btRigidBody& rb = *b->rb;
    if (on) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(b->type == BodyType::Dynamic ? impl_->gravity : btVector3(0, 0, 0));
    } else {
        // The flag makes a later SetGravity pass this body by; the zero vector below removes the
        // gravity it already holds.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would otherwise not react to the change until something else woke it.
    if (b->type == BodyType::Dynamic) rb.activate(true);
}
BodyType PhysicsWorld::Type(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    return b ? b->type : BodyType::Static;
}
void PhysicsWorld::SetType(BodyId id, BodyType type) {
    BodyRec* b = impl_->Find(id);
    if (!b || b->type == type) return;
    if (b->hasTarget) {  // a pending kinematic move becomes a plain pose
        // Done while com is still the old one. Once hasTarget is cleared, Rebuild reads this same
        // pose back from the rigid body.
        b->rb->setCenterOfMassTransform(b->target * b->com);
        b->hasTarget = false;
    }
    b->type = type;
    impl_->movingStale = true;
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    b->rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b->rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
    // The type is part of the pair bits and of Bullet's own lists, so the body has to be taken out
    // and added again.
    impl_->Rebuild(*b);
    if (type == BodyType::Dynamic) b->rb->activate(true);
}
RigidbodyConstraints PhysicsWorld::Constraints(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    return b ? b->constraints : RigidbodyConstraints::None;
}
void PhysicsWorld::SetConstraints(BodyId id, RigidbodyConstraints c) {
    BodyRec* b = impl_->Find(id);
    if (!b) return;
    b->constraints = c;
    btRigidBody& rb = *b->rb;
    rb.setLinearFactor(LinearFactor(c));
    SetAngularFactor(rb, c);
    // The factors only limit later changes, so speed already present along a newly locked axis is
    // removed here. Unlocking an axis does not bring it back.
    rb.setLinearVelocity(rb.getLinearVelocity() * LinearFactor(c));
    rb.setAngularVelocity(rb.getAngularVelocity() * AngularFactor(c));
}
int PhysicsWorld::Layer(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    return b ? b->layer : 0;
}
void PhysicsWorld::SetLayer(BodyId id, int layer) {
    BodyRec* b = impl_->Find(id);
    // Compared after clamping, so an out-of-range layer that clamps to the current one costs no
    // rebuild.
    if (!b || b->layer == ClampLayer(layer)) return;
    b->layer = ClampLayer(layer);
    // The layer is fixed in the pair bits when the body is added, and cached pairs were filtered
    // by the old one.
    impl_->Rebuild(*b);
}
CollisionDetection PhysicsWorld::CollisionDetectionMode(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    return b ? b->detection : CollisionDetection::Discrete;
}
void PhysicsWorld::SetCollisionDetectionMode(BodyId id, CollisionDetection mode) {
    BodyRec* b = impl_->Find(id);
    if (!b || b->detection == mode) return;
    b->detection = mode;
    // The sweep settings are made in Configure, which Rebuild runs with the body out of the world.
    impl_->Rebuild(*b);
}

}  // namespace engine
