// Private to the physics world: its state on Bullet, shared by the files that implement it —
// PhysicsWorld.cpp (the world, gravity, the layer matrix and the pair filter),
// PhysicsWorldBodies.cpp, PhysicsWorldShapes.cpp, PhysicsWorldJoints.cpp, PhysicsWorldStep.cpp
// (forces and the step), PhysicsWorldContacts.cpp and PhysicsWorldQueries.cpp.
//
// Each body is one btRigidBody whose collision shape is a compound of its solid shapes; each
// trigger shape is a separate no-response collision object that follows its body, because
// Bullet decides response per object, not per compound child. Pairing rules live in one overlap
// filter so the broadphase never builds a pair we would only throw away.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/AlignedBoxBoxAlgorithm.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BodyRec.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/DynamicsWorld.h"
#include "engine/physics/internal/IdPool.h"
#include "engine/physics/internal/JointRec.h"
#include "engine/physics/internal/ShapeRec.h"

namespace engine {

using physics_internal::BodyRec;
using physics_internal::ContactSide;
using physics_internal::DynamicsWorld;
using physics_internal::IdPool;
using physics_internal::JointRec;
using physics_internal::Owner;
using physics_internal::ShapeRec;

// What the pair filter needs of a collision object, in its broadphase proxy's filter group (the
// mask takes every group), so the broadphase's many questions cost no trip to the objects. The
// low bit is always set, so Bullet's own group tests (continuous collision) let everything by.
struct PairBits {
    static constexpr int kMask = -1;
    static constexpr uint32_t kAlways = 1u << 0;
    static constexpr int kLayerShift = 1;  // 5 bits
    static constexpr int kTypeShift = 6;   // 2 bits
    static constexpr uint32_t kSolid = 1u << 8;
    static constexpr uint32_t kTrigger = 1u << 9;
    static constexpr uint32_t kKeptApart = 1u << 10;  // a joint keeps the body from some others
    static constexpr int kBodyShift = 11;             // the body's slot, 21 bits

    static int Of(const Owner& o, uint32_t bodyId, bool keptApart) {
        uint32_t bits = kAlways | static_cast<uint32_t>(o.layer) << kLayerShift |
                        static_cast<uint32_t>(o.type) << kTypeShift | (o.solid ? kSolid : 0) |
                        (o.trigger ? kTrigger : 0) | (keptApart ? kKeptApart : 0) |
                        (bodyId & IdPool<BodyRec>::kIndexMask) << kBodyShift;
        return static_cast<int>(bits);
    }
    static uint32_t Body(uint32_t bits) { return bits >> kBodyShift; }
    static int Layer(uint32_t bits) { return static_cast<int>((bits >> kLayerShift) & 31); }
    static BodyType Type(uint32_t bits) { return static_cast<BodyType>((bits >> kTypeShift) & 3); }
};
static_assert(physics_internal::IdPool<physics_internal::BodyRec>::kIndexBits <= 32 - PairBits::kBodyShift);

// A touching pair as the next step's Exit needs it: values only, as its shapes may be gone by then.
struct ContactPairRec {
    uint64_t key = 0;  // the two shapes' places in the making order, earlier one high
    float depth = 0;
    // Where its shapes are found while they exist: the objects and compound child indices.
    const btCollisionObject* objectA = nullptr;
    const btCollisionObject* objectB = nullptr;
    int childA = -1, childB = -1;
    ContactEvent event;  // phase is set when emitted
};

struct PhysicsWorld::Impl {
    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    static constexpr int kSolverIterations = 4;
    static constexpr int kJointSolverIterations = 8;
    // How far apart a touching pair's closest points may drift before the pair counts as parted.
    static constexpr float kKeepTouching = 0.02f;

    // Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms (4.5 MB,
    // every page touched at start). The level peaks near 65 touching pairs; past the pools
    // Bullet allocates from the heap, with the same results.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    AlignedBoxBoxAlgorithm::CreateFunc alignedBoxes;  // outlives the dispatcher that uses it
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    // Tiny, so a trigger-only body (a crowd member) costs the broadphase next to nothing; it
    // stands in for the shape of every body without a solid one.
    btSphereShape placeholder{1e-3f};
    physics_internal::ShapeCache shapeCache;  // before the records, which hold its shapes

    uint32_t layerMasks[kLayerCount];
    btVector3 gravity{0, -9.81f, 0};
    IdPool<BodyRec> bodyTable;
    IdPool<ShapeRec> shapes;
    IdPool<JointRec> joints;
    size_t jointCount = 0;
    // Places in the making order; ids are reused, these only grow.
    uint32_t nextBodyOrder = 1;
    uint32_t nextShapeOrder = 1;
    std::vector<BodyRec*> bodies;  // every body, in the making order: steps walk bodies in it
    std::vector<BodyRec*> moving;  // the kinematic and dynamic ones among them
    bool movingStale = false;
    // Pairs touching after the last step, sorted by key.
    std::vector<ContactPairRec> touchingPairs;
    // This step's, kept between steps only for their capacity.
    std::vector<ContactPairRec> pairs;                 // in manifold order
    std::vector<std::pair<uint64_t, uint32_t>> order;  // (key, index into pairs)
    std::vector<std::pair<uint64_t, uint32_t>> sortScratch;
    std::vector<uint32_t> merged;                      // indices into pairs, by key
    std::vector<ContactPairRec> nowTouching;           // by key
    std::vector<ContactEvent> contacts;
    // Moves on whenever a shape's user values or trigger flag change, so pairs that stay name
    // their shapes afresh.
    uint32_t identityEpoch = 0, gatheredEpoch = 0;
    // Linear velocity of each body going into the last step, by slot (the contacts' impact
    // speeds); zero for static bodies.
    std::vector<btVector3> stepVelocities;
    bool aabbsStale = false;

    Impl();
    ~Impl();

    // PhysicsWorld.cpp
    static int LayerOf(const ShapeRec& s) {
        return s.desc.layer >= 0 ? physics_internal::ClampLayer(s.desc.layer) : s.body->layer;
    }
    static int LayerOf(const Owner& o) { return o.trigger ? LayerOf(*o.trigger) : o.body->layer; }
    bool Pairs(const Owner& a, const Owner& b) const;
    void RefreshLayers(int a, int b);

    BodyRec* Find(BodyId id) const { return bodyTable.Find(id.value); }
    ShapeRec* Find(ShapeId id) const { return shapes.Find(id.value); }
    BodyRec* FindDynamic(BodyId id) const {
        BodyRec* b = Find(id);
        return b && b->type == BodyType::Dynamic ? b : nullptr;
    }

    // PhysicsWorldBodies.cpp
    void RefreshOwners(BodyRec& b);
    void AddToWorld(BodyRec& b);
    void RemoveFromWorld(BodyRec& b);
    btVector3 LocalInertia(const BodyRec& b) const;
    void Configure(BodyRec& b);
    void PlaceTriggers(BodyRec& b, bool updateBoxes = true);
    void Rebuild(BodyRec& b);
    void Teleport(BodyRec& b, const btTransform& t);

    // PhysicsWorldJoints.cpp
    void BuildJoint(JointRec& j);
    void DestroyJoint(uint32_t id);

    // PhysicsWorldStep.cpp
    void ApplyPending(BodyRec& b, float dt);
    void AddLinear(BodyRec& b, const btVector3& v, ForceMode mode);
    void AddAngular(BodyRec& b, const btVector3& v, ForceMode mode);
    void Step(float dt);

    // PhysicsWorldContacts.cpp
    void* PointerOf(ShapeId id) const;
    void GatherContacts();
    void SortByKey();

    // PhysicsWorldQueries.cpp
    void EnsureAabbs();
    bool Visible(const Owner& o, uint32_t layerMask, bool includeTriggers) const;
    static bool Accepts(const ShapeRec* s, uint32_t layerMask) {
        return s && (layerMask & (1u << LayerOf(*s)));
    }
};

}  // namespace engine
