// PhysicsWorld on Bullet. Each body is one btRigidBody whose collision shape is a compound of its
// solid shapes; each trigger shape is a separate no-response collision object that follows its
// body, because Bullet decides response per object, not per compound child. Pairing rules live
// in one overlap filter so the broadphase never builds a pair we would only throw away.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/AlignedBoxBoxAlgorithm.h"

namespace engine {

namespace {

constexpr float kMinExtent = 1e-4f;
constexpr float kMinMass = 1e-6f;
constexpr float kDefaultBoxMargin = 0.04f;

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

btQuaternion ToBt(const Quaternion& q) {
    btQuaternion r(q.x, q.y, q.z, q.w);
    float len = r.length();
    if (!(len > 1e-6f) || !std::isfinite(len)) return btQuaternion::getIdentity();
    return r / len;
}
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

btTransform MakeTransform(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

btVector3 LinearFactor(RigidbodyConstraints c) {
    return {HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
btVector3 AngularFactor(RigidbodyConstraints c) {
    return {HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

int ClampLayer(int layer) { return std::clamp(layer, 0, PhysicsWorld::kLayerCount - 1); }

// A body that cannot turn keeps a zero angular velocity, for which Bullet's gyroscopic term is
// zero: skip computing it.
void SetAngularFactor(btRigidBody& rb, RigidbodyConstraints c) {
    const btVector3 factor = AngularFactor(c);
    rb.setAngularFactor(factor);
    int flags = rb.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    if (factor.isZero()) flags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    rb.setFlags(flags);
}

}  // namespace

struct BodyRec;
struct ShapeRec;

// What a contact reports about one of its shapes.
struct ContactSide {
    uint32_t shape = 0, body = 0;
    uint64_t user = 0, bodyUser = 0;
    void* userPointer = nullptr;
    bool trigger = false;
};

// What every Bullet collision object's user pointer points at.
struct Owner {
    BodyRec* body = nullptr;
    ShapeRec* trigger = nullptr;  // set on a trigger shape's own object
    // What the pair filter asks, at hand: the broadphase asks it for every overlap it finds.
    int layer = 0;
    BodyType type = BodyType::Static;
    bool solid = false;  // the body has a solid shape
    // When every contact point of the object is on one shape (a trigger, or a body with one
    // solid shape), that shape's side, so contacts need not look the shape up.
    bool single = false;
    ContactSide side;
};

struct ShapeRec {
    uint32_t id = 0;
    BodyRec* body = nullptr;
    ShapeDesc desc;
    std::unique_ptr<btCollisionShape> shape;
    btTransform local = btTransform::getIdentity();  // in the body frame
    float innerRadius = 0.5f;                        // largest sphere that fits, for CCD
    std::unique_ptr<btCollisionObject> triggerObject;
    Owner owner;
};

struct BodyRec {
    uint32_t id = 0;
    BodyType type = BodyType::Dynamic;
    int layer = 0;
    uint64_t userId = 0;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetection detection = CollisionDetection::Discrete;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // stands in while the body has no solid shape
    std::unique_ptr<btRigidBody> rb;
    std::vector<ShapeRec*> solids;  // compound children, in child order
    std::vector<uint32_t> shapes;   // every shape of the body, ascending id
    std::vector<uint32_t> joints;   // every joint on either side of it
    int triggerCount = 0;
    bool inWorld = false;

    // Collected by AddForce/AddTorque until the next Step.
    bool pending = false;
    btVector3 force{0, 0, 0}, accel{0, 0, 0}, impulse{0, 0, 0}, deltaV{0, 0, 0};
    btVector3 torque{0, 0, 0}, angAccel{0, 0, 0}, angImpulse{0, 0, 0}, deltaW{0, 0, 0};

    // A kinematic body's pose to reach during the next Step (body frame, like Pose()).
    bool hasTarget = false;
    btTransform target = btTransform::getIdentity();

    // Bullet's body frame (centre of mass) within ours. A body with one solid shape has it at
    // that shape's centre, so the shape goes into Bullet bare: Bullet sweeps only convex bodies
    // for CCD, and the body then turns about the shape's own centre.
    btTransform com = btTransform::getIdentity();
    btTransform comInverse = btTransform::getIdentity();

    // Together, as the contacts of each step read both.
    Owner owner;
    btVector3 stepVelocity{0, 0, 0};  // linear velocity going into the last step

    // The body's own pose, as the scene object sees it.
    btTransform Pose() const { return hasTarget ? target : rb->getWorldTransform() * comInverse; }
};

namespace {

ContactSide SideOf(const ShapeRec& s) {
    return {s.id, s.body->id, s.desc.userId, s.body->userId, s.desc.userPointer, s.desc.isTrigger};
}

ShapeRec* ShapeFor(const Owner& o, int childIndex) {
    if (o.trigger) return o.trigger;
    const auto& solids = o.body->solids;
    if (solids.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex];
    return solids.front();
}

// Builds the Bullet shape and its pose in the body frame from a description.
void BuildShape(ShapeRec& s) {
    const ShapeDesc& d = s.desc;
    Vector3 absScale{std::fabs(d.scale.x), std::fabs(d.scale.y), std::fabs(d.scale.z)};
    btTransform objectPose = MakeTransform(d.localPosition, d.localRotation);
    btTransform centre(btQuaternion::getIdentity(), ToBt(Vector3::Scale(d.center, d.scale)));
    s.local = objectPose * centre;

    switch (d.kind) {
        case ShapeDesc::Box: {
            btVector3 half(std::max(std::fabs(d.size.x * absScale.x) * 0.5f, kMinExtent),
                           std::max(std::fabs(d.size.y * absScale.y) * 0.5f, kMinExtent),
                           std::max(std::fabs(d.size.z * absScale.z) * 0.5f, kMinExtent));
            auto box = std::make_unique<btBoxShape>(half);
            float minHalf = half[half.minAxis()];
            // Thin boxes need a thinner margin, or the margin would eat the whole box.
            box->setMargin(std::min(kDefaultBoxMargin, 0.2f * minHalf));
            s.innerRadius = minHalf;
            s.shape = std::move(box);
            break;
        }
        case ShapeDesc::Sphere: {
            float r =
                std::max(std::fabs(d.radius) * std::max({absScale.x, absScale.y, absScale.z}), kMinExtent);
            s.shape = std::make_unique<btSphereShape>(r);
            s.innerRadius = r;
            break;
        }
        case ShapeDesc::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            float across = std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
            float r = std::max(std::fabs(d.radius) * across, kMinExtent);
            float h = std::fabs(d.height) * absScale[axis];
            float cylinder = std::max(0.0f, h - 2.0f * r);
            if (axis == 0)
                s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            s.innerRadius = r;
            break;
        }
    }
}

// A joint: its frames in each body's own frame (B's in world space when B is none), kept so the
// Bullet constraint can be made again whenever a body's centre of mass moves.
struct JointRec {
    uint32_t id = 0;
    JointDesc desc;
    btTransform frameA = btTransform::getIdentity(), frameB = btTransform::getIdentity();
    std::unique_ptr<btTypedConstraint> constraint;
};

// A rotation whose x axis is `first` and whose z axis is `second` made square to it.
btMatrix3x3 Basis(const Vector3& first, const Vector3& second) {
    btVector3 x = ToBt(first);
    if (!(x.length2() > 1e-12f)) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 z = ToBt(second);
    z -= x * x.dot(z);
    if (!(z.length2() > 1e-8f)) z = x.cross(std::fabs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0));
    z.normalize();
    const btVector3 y = z.cross(x);
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// A touching pair as the next step's Exit needs it: values only, as its shapes may be gone by then.
struct PairRec {
    uint64_t key = 0;
    float depth = 0;
    ContactEvent event;  // phase is set when emitted
};

// Owner of records by id. Ids are never reused, so a slot stays empty once its record is gone.
template <class T>
class IdTable {
public:
    T* Find(uint32_t id) const { return id < slots_.size() ? slots_[id].get() : nullptr; }
    T& Add(uint32_t id, std::unique_ptr<T> rec) {
        if (id >= slots_.size()) slots_.resize(std::max<size_t>(id + 1, slots_.size() * 2));
        slots_[id] = std::move(rec);
        return *slots_[id];
    }
    void Erase(uint32_t id) {
        if (id < slots_.size()) slots_[id].reset();
    }

private:
    std::vector<std::unique_ptr<T>> slots_;
};

}  // namespace

struct PhysicsWorld::Impl {
    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            auto* w0 = static_cast<const Owner*>(o0->getUserPointer());
            auto* w1 = static_cast<const Owner*>(o1->getUserPointer());
            if (!w0 || !w1) return false;
            // Bodies joined by a joint that keeps them apart (the bones of a limb) never pair.
            if (!o0->checkCollideWith(o1) || !o1->checkCollideWith(o0)) return false;
            return impl->Pairs(*w0, *w1);
        }
    };

    btDefaultCollisionConfiguration config;
    AlignedBoxBoxAlgorithm::CreateFunc alignedBoxes;  // outlives the dispatcher that uses it
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    uint32_t layerMasks[kLayerCount];
    btVector3 gravity{0, -9.81f, 0};
    IdTable<BodyRec> bodyTable;
    IdTable<ShapeRec> shapes;
    IdTable<JointRec> joints;
    size_t jointCount = 0;
    uint32_t nextJointId = 1;
    std::vector<BodyRec*> bodies;  // every body, ascending id: steps walk bodies in id order
    std::vector<BodyRec*> moving;  // the kinematic and dynamic ones among them
    bool movingStale = false;
    uint32_t nextBodyId = 1;
    uint32_t nextShapeId = 1;
    // Pairs touching after the last step: records, and indices into them sorted by key.
    std::vector<PairRec> touchingPairs;
    std::vector<uint32_t> touching;
    // This step's, kept between steps only for their capacity.
    std::vector<PairRec> pairs;                        // in manifold order
    std::vector<std::pair<uint64_t, uint32_t>> order;  // (key, index into pairs)
    std::vector<uint32_t> merged, nowTouching;         // indices into pairs, by key
    std::vector<ContactEvent> contacts;
    bool aabbsStale = false;

    Impl() {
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
    static constexpr int kSolverIterations = 4;
    static constexpr int kJointSolverIterations = 8;

    ~Impl() {
        // Bullet's world touches its objects when it dies, so take them out first.
        for (BodyRec* b : bodies)
            for (uint32_t jid : b->joints)
                if (JointRec* j = joints.Find(jid); j && j->constraint) {
                    world.removeConstraint(j->constraint.get());
                    j->constraint.reset();
                }
        for (BodyRec* b : bodies) RemoveFromWorld(*b);
    }

    static int LayerOf(const ShapeRec& s) {
        return s.desc.layer >= 0 ? ClampLayer(s.desc.layer) : s.body->layer;
    }
    static int LayerOf(const Owner& o) { return o.trigger ? LayerOf(*o.trigger) : o.body->layer; }

    bool Pairs(const Owner& a, const Owner& b) const {
        if (a.body == b.body) return false;
        if (!(layerMasks[a.layer] & (1u << b.layer))) return false;
        if (a.trigger || b.trigger) return a.type != BodyType::Static || b.type != BodyType::Static;
        if (!a.solid || !b.solid) return false;
        return a.type == BodyType::Dynamic || b.type == BodyType::Dynamic;
    }

    // The owners' cached answers, after any change to the body's shapes, type or layer.
    void RefreshOwners(BodyRec& b) {
        auto fill = [&](Owner& o) {
            o.layer = LayerOf(o);
            o.type = b.type;
            o.solid = !b.solids.empty();
        };
        fill(b.owner);
        for (uint32_t sid : b.shapes) {
            ShapeRec& s = *shapes.Find(sid);
            if (s.triggerObject) fill(s.owner);
        }
    }

    BodyRec* Find(BodyId id) const { return bodyTable.Find(id.value); }
    ShapeRec* Find(ShapeId id) const { return shapes.Find(id.value); }
    BodyRec* FindDynamic(BodyId id) const {
        BodyRec* b = Find(id);
        return b && b->type == BodyType::Dynamic ? b : nullptr;
    }

    void AddToWorld(BodyRec& b) {
        if (b.inWorld) return;
        const int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;
        world.addRigidBody(b.rb.get(), group, mask);
        if (b.type == BodyType::Static) b.rb->forceActivationState(ISLAND_SLEEPING);
        for (uint32_t sid : b.shapes) {
            ShapeRec& s = *shapes.Find(sid);
            if (s.triggerObject) world.addCollisionObject(s.triggerObject.get(), group, mask);
        }
        b.inWorld = true;
    }

    void RemoveFromWorld(BodyRec& b) {
        if (!b.inWorld) return;
        for (uint32_t sid : b.shapes) {
            ShapeRec& s = *shapes.Find(sid);
            if (s.triggerObject) world.removeCollisionObject(s.triggerObject.get());
        }
        world.removeRigidBody(b.rb.get());
        b.inWorld = false;
    }

    btVector3 LocalInertia(const BodyRec& b) const {
        btVector3 inertia(0, 0, 0);
        if (b.solids.empty()) {
            float i = 0.1f * b.mass;  // a 0.5 m solid sphere
            return {i, i, i};
        }
        if (b.solids.size() == 1) {
            b.solids.front()->shape->calculateLocalInertia(b.mass, inertia);  // about its own centre
            return inertia;
        }
        b.compound->calculateLocalInertia(b.mass, inertia);  // Bullet's box approximation
        return inertia;
    }

    // Flags, mass, factors, gravity and CCD from the body's settings; the body is out of the world.
    void Configure(BodyRec& b) {
        btRigidBody& rb = *b.rb;
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        switch (b.type) {
            case BodyType::Static:
                flags |= btCollisionObject::CF_STATIC_OBJECT;
                rb.setMassProps(0, btVector3(0, 0, 0));
                rb.forceActivationState(ACTIVE_TAG);
                break;
            case BodyType::Kinematic:
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
                rb.setMassProps(0, btVector3(0, 0, 0));
                rb.forceActivationState(DISABLE_DEACTIVATION);
                break;
            case BodyType::Dynamic:
                rb.setMassProps(b.mass, LocalInertia(b));
                if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
                break;
        }
        rb.setCollisionFlags(flags);
        rb.updateInertiaTensor();
        rb.setLinearFactor(LinearFactor(b.constraints));
        SetAngularFactor(rb, b.constraints);
        int rbFlags = rb.getFlags();
        if (b.useGravity) {
            rb.setFlags(rbFlags & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(b.type == BodyType::Dynamic ? gravity : btVector3(0, 0, 0));
        } else {
            rb.setFlags(rbFlags | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        if (b.type == BodyType::Dynamic && b.detection != CollisionDetection::Discrete) {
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
            rb.setCcdMotionThreshold(0);
            rb.setCcdSweptSphereRadius(0);
        }
    }

    // updateBoxes false: the caller leaves the broadphase boxes to the next step's own update
    // (trigger objects are always active, so Bullet refreshes them) or to EnsureAabbs for queries.
    void PlaceTriggers(BodyRec& b, bool updateBoxes = true) {
        if (b.triggerCount == 0) return;
        btTransform pose = b.Pose();
        for (uint32_t sid : b.shapes) {
            ShapeRec& s = *shapes.Find(sid);
            if (!s.triggerObject) continue;
            s.triggerObject->setWorldTransform(pose * s.local);
            if (updateBoxes && b.inWorld) world.updateSingleAabb(s.triggerObject.get());
        }
    }

    // Rebuilds the compound and the trigger objects after any structural change. Taking the
    // body out and back in drops its cached pairs, so the filter sees the new rules; pairs that
    // still touch are found again within the next step and stay Stay.
    void Rebuild(BodyRec& b) {
        RemoveFromWorld(b);
        b.compound = std::make_unique<btCompoundShape>(b.shapes.size() > 8);
        b.solids.clear();
        b.triggerCount = 0;
        btTransform pose = b.Pose();
        for (uint32_t sid : b.shapes) {
            ShapeRec& s = *shapes.Find(sid);
            s.triggerObject.reset();
            if (!s.desc.enabled) continue;
            if (s.desc.isTrigger) {
                auto obj = std::make_unique<btCollisionObject>();
                obj->setCollisionShape(s.shape.get());
                int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                            (b.type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                        : btCollisionObject::CF_KINEMATIC_OBJECT);
                obj->setCollisionFlags(flags);
                // Static triggers never move by themselves: asleep, the world skips their boxes
                // every step (a move by code updates the box itself).
                obj->forceActivationState(b.type == BodyType::Static ? ISLAND_SLEEPING
                                                                     : DISABLE_DEACTIVATION);
                obj->setWorldTransform(pose * s.local);
                s.owner = Owner{};
                s.owner.body = &b;
                s.owner.trigger = &s;
                s.owner.single = true;
                s.owner.side = SideOf(s);
                obj->setUserPointer(&s.owner);
                s.triggerObject = std::move(obj);
                ++b.triggerCount;
            } else {
                b.compound->addChildShape(s.local, s.shape.get());
                b.solids.push_back(&s);
            }
        }
        b.owner.single = b.solids.size() == 1;
        b.owner.side = b.owner.single ? SideOf(*b.solids.front()) : ContactSide{};
        RefreshOwners(b);
        btCollisionShape* shape = b.compound.get();
        b.com = btTransform::getIdentity();
        if (b.solids.empty()) {
            shape = b.placeholder.get();
        } else if (b.solids.size() == 1) {
            shape = b.solids.front()->shape.get();
            b.com = b.solids.front()->local;
        }
        b.comInverse = b.com.inverse();
        float friction = b.solids.empty() ? 0.5f : 1e9f, bounciness = 0;
        for (const ShapeRec* s : b.solids) {
            friction = std::min(friction, s->desc.friction);
            bounciness = std::max(bounciness, s->desc.bounciness);
        }
        b.rb->setFriction(friction);
        b.rb->setRestitution(bounciness);
        b.rb->setCollisionShape(shape);
        if (!b.hasTarget) {
            b.rb->setCenterOfMassTransform(pose * b.com);
            b.rb->setInterpolationWorldTransform(pose * b.com);
        }
        Configure(b);
        AddToWorld(b);
        aabbsStale = true;
        // The centre of mass may have moved: Bullet's joint frames are relative to it.
        for (uint32_t jid : b.joints)
            if (JointRec* j = joints.Find(jid)) BuildJoint(*j);
    }

    void BuildJoint(JointRec& j) {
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
        if (a->type == BodyType::Dynamic) a->rb->activate(true);
        if (b && b->type == BodyType::Dynamic) b->rb->activate(true);
    }

    void DestroyJoint(uint32_t id) {
        JointRec* j = joints.Find(id);
        if (!j) return;
        if (j->constraint) world.removeConstraint(j->constraint.get());
        for (BodyId side : {j->desc.bodyA, j->desc.bodyB})
            if (BodyRec* b = bodyTable.Find(side.value)) std::erase(b->joints, id);
        joints.Erase(id);
        --jointCount;
    }

    void Teleport(BodyRec& b, const btTransform& t) {
        if (b.type == BodyType::Kinematic) {
            b.target = t;
            b.hasTarget = true;
            return;
        }
        b.rb->setCenterOfMassTransform(t * b.com);
        b.rb->setInterpolationWorldTransform(t * b.com);
        if (b.inWorld) world.updateSingleAabb(b.rb.get());
        PlaceTriggers(b);
        if (b.type == BodyType::Dynamic) b.rb->activate(true);
    }

    void ApplyPending(BodyRec& b, float dt) {
        btRigidBody& rb = *b.rb;
        float invMass = rb.getInvMass();
        btVector3 dv =
            (b.force * (invMass * dt) + b.accel * dt + b.impulse * invMass + b.deltaV) * rb.getLinearFactor();
        btVector3 dw =
            (rb.getInvInertiaTensorWorld() * (b.torque * dt + b.angImpulse) + b.angAccel * dt + b.deltaW) *
            rb.getAngularFactor();
        rb.setLinearVelocity(rb.getLinearVelocity() + dv);
        rb.setAngularVelocity(rb.getAngularVelocity() + dw);
        b.force = b.accel = b.impulse = b.deltaV = btVector3(0, 0, 0);
        b.torque = b.angAccel = b.angImpulse = b.deltaW = btVector3(0, 0, 0);
        b.pending = false;
    }

    void AddLinear(BodyRec& b, const btVector3& v, ForceMode mode) {
        switch (mode) {
            case ForceMode::Force:
                b.force += v;
                break;
            case ForceMode::Acceleration:
                b.accel += v;
                break;
            case ForceMode::Impulse:
                b.impulse += v;
                break;
            case ForceMode::VelocityChange:
                b.deltaV += v;
                break;
        }
        b.pending = true;
        b.rb->activate(true);
    }

    void AddAngular(BodyRec& b, const btVector3& v, ForceMode mode) {
        switch (mode) {
            case ForceMode::Force:
                b.torque += v;
                break;
            case ForceMode::Acceleration:
                b.angAccel += v;
                break;
            case ForceMode::Impulse:
                b.angImpulse += v;
                break;
            case ForceMode::VelocityChange:
                b.deltaW += v;
                break;
        }
        b.pending = true;
        b.rb->activate(true);
    }

    void Step(float dt) {
        if (movingStale) {
            moving.clear();
            for (BodyRec* b : bodies)
                if (b->type != BodyType::Static) moving.push_back(b);
            movingStale = false;
        }
        for (BodyRec* bp : moving) {
            BodyRec& b = *bp;
            btRigidBody& rb = *b.rb;
            if (b.type == BodyType::Kinematic) {
                if (b.hasTarget) {
                    // Bullet derives the kinematic velocity from the last pose to this one. The
                    // body never sleeps, and its triggers are always active, so the step itself
                    // refreshes their boxes before it looks for pairs.
                    rb.setWorldTransform(b.target * b.com);
                    b.hasTarget = false;
                    PlaceTriggers(b, false);
                }
                continue;
            }
            if (b.type != BodyType::Dynamic) continue;
            if (b.pending) ApplyPending(b, dt);
            if (rb.isActive()) {
                if (b.drag > 0) rb.setLinearVelocity(rb.getLinearVelocity() * (1.0f / (1.0f + b.drag * dt)));
                if (b.angularDrag > 0)
                    rb.setAngularVelocity(rb.getAngularVelocity() * (1.0f / (1.0f + b.angularDrag * dt)));
            }
            b.stepVelocity = rb.getLinearVelocity();
        }

        world.stepSimulation(dt, 0, dt);

        for (BodyRec* bp : moving) {
            BodyRec& b = *bp;
            if (b.type == BodyType::Kinematic) {
                b.stepVelocity = b.rb->getLinearVelocity();
            } else if (b.type == BodyType::Dynamic && b.triggerCount > 0 && b.rb->isActive()) {
                PlaceTriggers(b, false);
            }
        }
        aabbsStale = true;
        GatherContacts();
    }

    // How far apart a touching pair's closest points may drift before the pair counts as parted.
    static constexpr float kKeepTouching = 0.02f;

    void* PointerOf(ShapeId id) const {
        const ShapeRec* s = shapes.Find(id.value);
        return s ? s->desc.userPointer : nullptr;
    }

    void GatherContacts() {
        pairs.clear();
        order.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0) continue;
            auto* w0 = static_cast<const Owner*>(m->getBody0()->getUserPointer());
            auto* w1 = static_cast<const Owner*>(m->getBody1()->getUserPointer());
            if (!w0 || !w1) continue;
            const size_t firstOfManifold = pairs.size();
            for (int j = 0; j < points; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                // Near points are kept for now: a pair already touching stays touching within
                // kKeepTouching (below), so a resting contact does not flicker out and back in.
                const float distance = pt.getDistance();
                if (distance > kKeepTouching) continue;
                ContactSide side0, side1;
                const BodyRec* body0 = w0->body;
                const BodyRec* body1 = w1->body;
                if (w0->single) {
                    side0 = w0->side;
                } else {
                    const ShapeRec* s = ShapeFor(*w0, pt.m_index0);
                    if (!s) continue;
                    side0 = SideOf(*s);
                }
                if (w1->single) {
                    side1 = w1->side;
                } else {
                    const ShapeRec* s = ShapeFor(*w1, pt.m_index1);
                    if (!s) continue;
                    side1 = SideOf(*s);
                }
                if (side0.shape == side1.shape) continue;
                // Bullet's normal points from body 1 to body 0; ours from b to a.
                btVector3 n = pt.m_normalWorldOnB;
                if (side0.shape > side1.shape) {
                    std::swap(side0, side1);
                    std::swap(body0, body1);
                    n = -n;
                }
                const uint64_t key = (static_cast<uint64_t>(side0.shape) << 32) | side1.shape;
                const float impulse = pt.getAppliedImpulse();
                // A manifold is one pair of objects, so at most a few pairs of shapes: fold its
                // points in here, in point order, keeping the sort short.
                PairRec* kept = nullptr;
                for (size_t k = firstOfManifold; k < pairs.size(); ++k)
                    if (pairs[k].key == key) kept = &pairs[k];
                if (kept) {
                    ContactEvent& e = kept->event;
                    if (!e.trigger) e.impulse += impulse;
                    if (distance < kept->depth) {
                        kept->depth = distance;
                        e.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                        e.normal = FromBt(n);
                    }
                    continue;
                }
                order.emplace_back(key, static_cast<uint32_t>(pairs.size()));
                PairRec& r = pairs.emplace_back();
                r.key = key;
                r.depth = distance;
                ContactEvent& e = r.event;
                e.trigger = side0.trigger || side1.trigger;
                e.a = ShapeId{side0.shape};
                e.b = ShapeId{side1.shape};
                e.bodyA = BodyId{side0.body};
                e.bodyB = BodyId{side1.body};
                e.userA = side0.user;
                e.userB = side1.user;
                e.bodyUserA = side0.bodyUser;
                e.bodyUserB = side1.bodyUser;
                e.userPointerA = side0.userPointer;
                e.userPointerB = side1.userPointer;
                e.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                e.normal = FromBt(n);
                e.relativeVelocity = FromBt(body0->stepVelocity - body1->stepVelocity);
                e.impulse = e.trigger ? 0.0f : impulse;
            }
        }
        // Small keys sort faster than records; ties (none in practice) keep manifold order.
        std::sort(order.begin(), order.end());
        // One record per pair: the deepest point, the impulses summed.
        merged.clear();
        for (const auto& [key, index] : order) {
            if (!merged.empty() && pairs[merged.back()].key == key) {
                PairRec& kept = pairs[merged.back()];
                const float impulse = kept.event.impulse + pairs[index].event.impulse;
                if (pairs[index].depth < kept.depth) kept = pairs[index];
                kept.event.impulse = impulse;
            } else {
                merged.push_back(index);
            }
        }

        // A new pair touches at distance <= 0; a pair that touched last step keeps touching until
        // its points are further apart than kKeepTouching.
        contacts.clear();
        nowTouching.clear();
        auto emit = [&](const PairRec& r, ContactEvent::Phase phase) {
            contacts.push_back(r.event);
            contacts.back().phase = phase;
        };
        size_t i = 0, j = 0;
        while (i < touching.size() || j < merged.size()) {
            const PairRec* was = i < touching.size() ? &touchingPairs[touching[i]] : nullptr;
            const PairRec* is = j < merged.size() ? &pairs[merged[j]] : nullptr;
            if (!is || (was && was->key < is->key)) {
                emit(*was, ContactEvent::Exit);
                // Its shapes may have gone since: then only their ids are left to go by.
                contacts.back().userPointerA = PointerOf(was->event.a);
                contacts.back().userPointerB = PointerOf(was->event.b);
                ++i;
            } else if (!was || is->key < was->key) {
                if (is->depth <= 0) {
                    emit(*is, ContactEvent::Enter);
                    nowTouching.push_back(merged[j]);
                }
                ++j;
            } else {
                emit(*is, ContactEvent::Stay);
                nowTouching.push_back(merged[j]);
                ++i;
                ++j;
            }
        }
        std::swap(touchingPairs, pairs);
        std::swap(touching, nowTouching);
    }

    void RefreshLayers(int a, int b) {
        for (BodyRec* body : bodies) {
            bool touched = body->layer == a || body->layer == b;
            for (uint32_t sid : body->shapes) {
                int l = shapes.Find(sid)->desc.layer;
                touched = touched || l == a || l == b;
            }
            if (touched) Rebuild(*body);
        }
    }

    void EnsureAabbs() {
        if (!aabbsStale) return;
        world.updateAabbs();
        aabbsStale = false;
    }

    // Broadphase test; solid children are checked one by one by Accepts.
    bool Visible(const Owner& o, uint32_t layerMask, bool includeTriggers) const {
        if (o.trigger) return includeTriggers && (layerMask & (1u << LayerOf(*o.trigger)));
        for (const ShapeRec* s : o.body->solids)
            if (layerMask & (1u << LayerOf(*s))) return true;
        return false;
    }
    static bool Accepts(const ShapeRec* s, uint32_t layerMask) {
        return s && (layerMask & (1u << LayerOf(*s)));
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->gravity = ToBt(g);
    impl_->world.setGravity(impl_->gravity);  // skips bodies flagged without gravity
    for (BodyRec* b : impl_->bodies)
        if (b->type == BodyType::Dynamic && b->useGravity) b->rb->activate(true);
}
Vector3 PhysicsWorld::Gravity() const { return FromBt(impl_->gravity); }

BodyId PhysicsWorld::CreateBody(BodyType type, const Vector3& position, const Quaternion& rotation,
                                float mass, int layer, uint64_t userId) {
    auto b = std::make_unique<BodyRec>();
    b->id = impl_->nextBodyId++;
    b->type = type;
    b->layer = ClampLayer(layer);
    b->userId = userId;
    b->mass = std::isfinite(mass) ? std::max(mass, kMinMass) : 1.0f;
    // Tiny, so a trigger-only body (a crowd member) costs the broadphase next to nothing.
    b->placeholder = std::make_unique<btSphereShape>(1e-3f);
    b->compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b->placeholder.get());
    info.m_startWorldTransform = MakeTransform(position, rotation);
    info.m_linearDamping = 0;  // drag is ours, see Step
    info.m_angularDamping = 0;
    b->rb = std::make_unique<btRigidBody>(info);
    b->owner = Owner{};
    b->owner.body = b.get();
    b->rb->setUserPointer(&b->owner);
    const uint32_t id = b->id;
    BodyRec& ref = impl_->bodyTable.Add(id, std::move(b));
    impl_->bodies.push_back(&ref);  // ids only grow: the list stays sorted
    impl_->movingStale = true;
    impl_->Rebuild(ref);
    return BodyId{ref.id};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    BodyRec* b = impl_->Find(id);
    if (!b) return;
    while (!b->joints.empty()) impl_->DestroyJoint(b->joints.back());
    impl_->RemoveFromWorld(*b);
    for (uint32_t sid : b->shapes) impl_->shapes.Erase(sid);
    auto& list = impl_->bodies;
    list.erase(std::lower_bound(list.begin(), list.end(), id.value,
                                [](const BodyRec* x, uint32_t v) { return x->id < v; }));
    impl_->movingStale = true;
    impl_->bodyTable.Erase(id.value);
    impl_->aabbsStale = true;
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Find(id) != nullptr; }
size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }
uint64_t PhysicsWorld::BodyUserId(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    return b ? b->userId : 0;
}

ShapeId PhysicsWorld::AddShape(BodyId id, const ShapeDesc& desc) {
    BodyRec* b = impl_->Find(id);
    if (!b) return {};
    auto s = std::make_unique<ShapeRec>();
    s->id = impl_->nextShapeId++;
    s->body = b;
    s->desc = desc;
    BuildShape(*s);
    ShapeId sid{s->id};
    b->shapes.push_back(s->id);
    impl_->shapes.Add(sid.value, std::move(s));
    impl_->Rebuild(*b);
    return sid;
}

void PhysicsWorld::RemoveShape(ShapeId id) {
    ShapeRec* s = impl_->Find(id);
    if (!s) return;
    BodyRec& b = *s->body;
    impl_->RemoveFromWorld(b);  // before the shape dies: Bullet still points at it
    b.rb->setCollisionShape(b.placeholder.get());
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
    const bool onlyMoved = was.kind == desc.kind && was.center == desc.center && was.size == desc.size &&
                           was.radius == desc.radius && was.height == desc.height &&
                           was.direction == desc.direction && was.scale == desc.scale &&
                           was.isTrigger == desc.isTrigger && was.enabled == desc.enabled &&
                           was.userId == desc.userId && was.layer == desc.layer &&
                           was.friction == desc.friction && was.bounciness == desc.bounciness;
    if (s->triggerObject && desc.isTrigger && desc.enabled && onlyMoved) {
        s->desc = desc;
        btTransform objectPose = MakeTransform(desc.localPosition, desc.localRotation);
        btTransform centre(btQuaternion::getIdentity(), ToBt(Vector3::Scale(desc.center, desc.scale)));
        s->local = objectPose * centre;
        s->triggerObject->setWorldTransform(b.Pose() * s->local);
        if (b.inWorld) impl_->world.updateSingleAabb(s->triggerObject.get());
        return;
    }
    impl_->RemoveFromWorld(b);
    s->triggerObject.reset();
    b.rb->setCollisionShape(b.placeholder.get());
    b.compound.reset();
    s->desc = desc;
    BuildShape(*s);
    impl_->Rebuild(b);
}

bool PhysicsWorld::IsValid(ShapeId id) const { return impl_->Find(id) != nullptr; }
BodyId PhysicsWorld::ShapeBody(ShapeId id) const {
    ShapeRec* s = impl_->Find(id);
    return s ? BodyId{s->body->id} : BodyId{};
}
const ShapeDesc* PhysicsWorld::Shape(ShapeId id) const {
    ShapeRec* s = impl_->Find(id);
    return s ? &s->desc : nullptr;
}

Aabb PhysicsWorld::ShapeBounds(ShapeId id) const {
    ShapeRec* s = impl_->Find(id);
    if (!s) return {};
    btVector3 mn, mx;
    s->shape->getAabb(s->body->Pose() * s->local, mn, mx);
    return {FromBt(mn), FromBt(mx)};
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
    return b ? b->mass : 0.0f;
}
void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec* b = impl_->Find(id);
    if (!b || !std::isfinite(mass)) return;
    b->mass = std::max(mass, kMinMass);
    if (b->type == BodyType::Dynamic) {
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
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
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
    rb.setLinearVelocity(rb.getLinearVelocity() * LinearFactor(c));
    rb.setAngularVelocity(rb.getAngularVelocity() * AngularFactor(c));
}
int PhysicsWorld::Layer(BodyId id) const {
    BodyRec* b = impl_->Find(id);
    return b ? b->layer : 0;
}
void PhysicsWorld::SetLayer(BodyId id, int layer) {
    BodyRec* b = impl_->Find(id);
    if (!b || b->layer == ClampLayer(layer)) return;
    b->layer = ClampLayer(layer);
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
    impl_->Rebuild(*b);
}

void PhysicsWorld::AddForce(BodyId id, const Vector3& force, ForceMode mode) {
    if (BodyRec* b = impl_->FindDynamic(id)) impl_->AddLinear(*b, ToBt(force), mode);
}
void PhysicsWorld::AddTorque(BodyId id, const Vector3& torque, ForceMode mode) {
    if (BodyRec* b = impl_->FindDynamic(id)) impl_->AddAngular(*b, ToBt(torque), mode);
}
void PhysicsWorld::AddForceAtPosition(BodyId id, const Vector3& force, const Vector3& worldPoint,
                                      ForceMode mode) {
    BodyRec* b = impl_->FindDynamic(id);
    if (!b) return;
    btVector3 f = ToBt(force);
    btVector3 arm = ToBt(worldPoint) - b->rb->getWorldTransform().getOrigin();
    impl_->AddLinear(*b, f, mode);
    impl_->AddAngular(*b, arm.cross(f), mode);
}
void PhysicsWorld::AddExplosionForce(BodyId id, float force, const Vector3& centre, float radius,
                                     float upwardsModifier, ForceMode mode) {
    BodyRec* b = impl_->FindDynamic(id);
    if (!b) return;
    Vector3 p = FromBt(b->rb->getWorldTransform().getOrigin());
    float d = Vector3::Distance(p, centre);
    if (radius > 0 && d > radius) return;
    float magnitude = radius > 0 ? force * (1.0f - d / radius) : force;
    Vector3 dir = (p - (centre - Vector3::up() * upwardsModifier)).normalized();
    if (dir.sqrMagnitude() == 0) dir = Vector3::up();
    impl_->AddLinear(*b, ToBt(dir * magnitude), mode);
}

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
    BodyRec* a = impl_->Find(desc.bodyA);
    BodyRec* b = desc.bodyB ? impl_->Find(desc.bodyB) : nullptr;
    if (!a || (desc.bodyB && !b) || a == b || (!b && a->type != BodyType::Dynamic)) return {};
    auto j = std::make_unique<JointRec>();
    j->id = impl_->nextJointId++;
    j->desc = desc;
    // A JointDesc::Hinge turns about the frame's z axis, a cone-twist twists about its x axis.
    // (The hinge takes the cone-twist basis with its axes turned round: x, y, z become z, x, y.)
    btMatrix3x3 basis = Basis(desc.axis, desc.swingAxis);
    if (desc.kind == JointDesc::Hinge) basis = basis * btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0);
    j->frameA = btTransform(basis, ToBt(desc.anchor));
    const btTransform worldFrame = a->Pose() * j->frameA;
    j->frameB = b ? b->Pose().inverse() * worldFrame : worldFrame;
    const uint32_t id = j->id;
    JointRec& rec = impl_->joints.Add(id, std::move(j));
    ++impl_->jointCount;
    a->joints.push_back(id);
    if (b) b->joints.push_back(id);
    impl_->BuildJoint(rec);
    return JointId{id};
}

void PhysicsWorld::DestroyJoint(JointId joint) { impl_->DestroyJoint(joint.value); }
bool PhysicsWorld::IsValid(JointId joint) const { return impl_->joints.Find(joint.value) != nullptr; }
size_t PhysicsWorld::JointCount() const { return impl_->jointCount; }

void PhysicsWorld::WakeUp(BodyId id) {
    if (BodyRec* b = impl_->FindDynamic(id)) b->rb->activate(true);
}
void PhysicsWorld::Sleep(BodyId id) {
    BodyRec* b = impl_->FindDynamic(id);
    if (!b) return;
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    b->pending = false;
    b->force = b->accel = b->impulse = b->deltaV = btVector3(0, 0, 0);
    b->torque = b->angAccel = b->angImpulse = b->deltaW = btVector3(0, 0, 0);
    b->rb->setActivationState(ISLAND_SLEEPING);
}
bool PhysicsWorld::IsSleeping(BodyId id) const {
    BodyRec* b = impl_->FindDynamic(id);
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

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

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    impl_->Step(dt);
}
const std::vector<ContactEvent>& PhysicsWorld::Contacts() const { return impl_->contacts; }

std::vector<ShapeId> PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                                 bool includeTriggers) const {
    struct Callback : btCollisionWorld::ContactResultCallback {
        const Impl* impl;
        const btCollisionObject* self;
        uint32_t mask;
        bool triggers;
        std::vector<ShapeId> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            auto* w = static_cast<const Owner*>(o->getUserPointer());
            return w && impl->Visible(*w, mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            if (cp.getDistance() > 0) return 0;
            bool selfFirst = w0->getCollisionObject() == self;
            const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            auto* w = static_cast<const Owner*>(other->getUserPointer());
            if (!w) return 0;
            ShapeRec* s = ShapeFor(*w, selfFirst ? index1 : index0);
            if (Impl::Accepts(s, mask)) found.push_back(ShapeId{s->id});
            return 0;
        }
    };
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
    std::sort(cb.found.begin(), cb.found.end());
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    return std::move(cb.found);
}

namespace {
// Where the segment from -> to enters the box (world pose t, half extents h): the fraction along
// it and the face normal. Bullet's ray-versus-convex test is iterative and on long flat boxes (a
// track piece) misses or stops short by most of a unit, so boxes are tested exactly here.
bool RayBox(const btTransform& t, const btVector3& h, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
    btTransform inv = t.inverse();
    btVector3 a = inv(from), d = inv(to) - a;
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
        btScalar s = -1;  // entering through the -i face
        if (t0 > t1) std::swap(t0, t1), s = 1;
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
            auto* self = const_cast<Callback*>(this);
            if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                self->TestBox(o, o->getWorldTransform(), *static_cast<const btBoxShape*>(shape), -1);
                return false;
            }
            if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
                auto* compound = static_cast<const btCompoundShape*>(shape);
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
            if (!RayBox(t, box.getHalfExtentsWithMargin(), m_rayFromWorld, m_rayToWorld, f, n) ||
                f >= m_closestHitFraction)
                return;
            btCollisionWorld::LocalShapeInfo info{-1, child};
            btCollisionWorld::LocalRayResult r(o, child >= 0 ? &info : nullptr, n, f);
            addSingleResult(r, true);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            auto* w = static_cast<const Owner*>(r.m_collisionObject->getUserPointer());
            // A child on a masked-out layer must not shorten the ray for the others.
            if (!w || !Impl::Accepts(ShapeFor(*w, child), mask)) return m_closestHitFraction;
            childIndex = child;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    };
    Vector3 dir = direction.normalized();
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
    hit.distance = cb.m_closestHitFraction * length;
    return true;
}

}  // namespace engine
