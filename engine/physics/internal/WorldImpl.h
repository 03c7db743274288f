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
#include "engine/physics/internal/IdPool.h"
#include "engine/physics/internal/JointRec.h"
#include "engine/physics/internal/ShapeRec.h"

namespace engine {

using physics_internal::BodyRec;
using physics_internal::IdPool;
using physics_internal::JointRec;
using physics_internal::Owner;
using physics_internal::ShapeRec;

// A touching pair as the next step's Exit needs it: values only, as its shapes may be gone by then.
struct ContactPairRec {
    uint64_t key = 0;  // the two shapes' places in the making order, earlier one high
    float depth = 0;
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

    btDefaultCollisionConfiguration config;
    AlignedBoxBoxAlgorithm::CreateFunc alignedBoxes;  // outlives the dispatcher that uses it
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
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
    // Pairs touching after the last step: records, and indices into them sorted by key.
    std::vector<ContactPairRec> touchingPairs;
    std::vector<uint32_t> touching;
    // This step's, kept between steps only for their capacity.
    std::vector<ContactPairRec> pairs;                 // in manifold order
    std::vector<std::pair<uint64_t, uint32_t>> order;  // (key, index into pairs)
    std::vector<uint32_t> merged, nowTouching;         // indices into pairs, by key
    std::vector<ContactEvent> contacts;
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

    // PhysicsWorldQueries.cpp
    void EnsureAabbs();
    bool Visible(const Owner& o, uint32_t layerMask, bool includeTriggers) const;
    static bool Accepts(const ShapeRec* s, uint32_t layerMask) {
        return s && (layerMask & (1u << LayerOf(*s)));
    }
};

}  // namespace engine
