// bench_physics against raw Bullet: the same scene — 1,000 static 2 m floor tiles, 500 boxes that
// cannot turn, every second one pushed back and forth along +x, a component counting contact
// callbacks on every box — built once through the engine and once directly on Bullet.
// - The engine: World frames — velocity writes through Rigidbody, transforms pushed to the
//   world, the step, poses written back to the transforms, contacts gathered per pair of
//   colliders and delivered to every component of both objects as Collisions.
// - Raw Bullet, as a game on it would do the same job: the same world settings and algorithms
//   (dynamic AABB tree with deferred pair finding, the engine's aligned box-box contact, 4
//   solver passes, margins, friction, sleeping statics, shared shapes), the boxes' poses copied
//   out to the game's objects after each step, and per touching pair the deepest point, the
//   normal, the summed impulse and the impact speed (velocities before the step), diffed against
//   the last step (enter at distance <= 0, stay within the engine's 0.02 m, exit) and handed to a
//   listener on each box.
// Both run in one program, one step of each in turn, so both see the same machine. Two phases:
// the steps right after the boxes settle (frames 25 to 125; the contact caches are still filling)
// and the steady state (after 600 frames). Counters: microseconds per step each, and the ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/AlignedBoxBoxAlgorithm.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

constexpr int kTiles = 1000, kBoxes = 500;
constexpr float kStep = 0.02f;

Vector3 TilePosition(int i) { return {(i % 40) * 2.0f - 40, -0.5f, (i / 40) * 2.0f - 25}; }
Vector3 BoxPosition(int i) { return {(i % 25) * 2.8f - 35, 0.5f, (i / 25) * 2.4f - 24}; }
float PushAt(float t) { return std::fmod(t, 4.0f) < 2.0f ? 2.0f : -2.0f; }

// --- through the engine --------------------------------------------------------------------------

class ContactCounter : public Component {
public:
    long enters = 0, stays = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
    void OnCollisionStay(const Collision&) override { ++stays; }
};

struct EngineScene {
    World world;
    std::vector<Rigidbody*> sliders;
    std::vector<ContactCounter*> counters;
    float t = 0;

    EngineScene() {
        world.time().fixedDeltaTime = kStep;
        for (int i = 0; i < kTiles; ++i) {
            GameObject* tile = world.CreateGameObject("tile");
            tile->transform().position(TilePosition(i));
            tile->AddComponent<BoxCollider>()->size({2, 1, 2});
        }
        for (int i = 0; i < kBoxes; ++i) {
            GameObject* box = world.CreateGameObject("box");
            box->transform().position(BoxPosition(i));
            box->AddComponent<BoxCollider>();
            Rigidbody* rb = box->AddComponent<Rigidbody>();
            rb->constraints(RigidbodyConstraints::FreezeRotation);
            counters.push_back(box->AddComponent<ContactCounter>());
            if (i % 2) sliders.push_back(rb);
        }
        world.RunPendingStarts();
    }
    void Step() {
        t += kStep;
        float vx = PushAt(t);
        for (Rigidbody* rb : sliders) rb->velocity({vx, rb->velocity().y, 0});
        world.Frame(kStep);
    }
    long Stays() const {
        long n = 0;
        for (const ContactCounter* c : counters) n += c->stays;
        return n;
    }
};

// --- directly on Bullet --------------------------------------------------------------------------

// What a game on raw Bullet hands its contact listeners, as the engine's Collision: the other
// body, the deepest point, the normal towards this body, the impulse and the impact speed.
struct RawContact {
    const btCollisionObject* other = nullptr;
    btVector3 point, normal, relativeVelocity, impulse;
};

struct RawListener {
    long enters = 0, stays = 0, exits = 0;
    virtual ~RawListener() = default;
    virtual void OnEnter(const RawContact&) { ++enters; }
    virtual void OnStay(const RawContact&) { ++stays; }
    virtual void OnExit(const RawContact&) { ++exits; }
};

// Per body: its listener (none for a tile), the pose the game's object shows, and the velocity
// going into the step for impact speeds.
struct RawBody {
    btRigidBody* rb = nullptr;
    RawListener* listener = nullptr;
    uint32_t index = 0;
    btTransform pose;
    btVector3 stepVelocity{0, 0, 0};
};

// A touching pair after a step, as the next step's exit needs it.
struct RawPair {
    uint64_t key = 0;
    RawBody *a = nullptr, *b = nullptr;
    float depth = 0;
    btVector3 point, normal, relativeVelocity;
    float impulse = 0;
};

struct RawScene {
    btDefaultCollisionConfiguration config;
    AlignedBoxBoxAlgorithm::CreateFunc alignedBoxes;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape tileShape{btVector3(1, 0.5f, 1)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<RawBody> records;  // one per body, in the order made
    std::vector<RawBody*> moving;
    std::vector<btRigidBody*> sliders;
    std::vector<std::unique_ptr<RawListener>> listeners;
    // Pairs touching after the last step, sorted by key; this step's, in manifold order; the next.
    std::vector<RawPair> touching, now, next;
    std::vector<std::pair<uint64_t, uint32_t>> byKey;
    float t = 0;

    RawScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        broadphase.m_deferedcollide = true;
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &alignedBoxes);
        world.getSolverInfo().m_numIterations = 4;
        tileShape.setMargin(0.04f);
        boxShape.setMargin(0.04f);
        records.reserve(kTiles + kBoxes);
        for (int i = 0; i < kTiles; ++i) {
            Vector3 p = TilePosition(i);
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &tileShape);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_friction = 0.5f;
            auto& rb = bodies.emplace_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(rb.get());
            rb->forceActivationState(ISLAND_SLEEPING);
            Add(rb.get(), nullptr);
        }
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kBoxes; ++i) {
            Vector3 p = BoxPosition(i);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_friction = 0.5f;
            auto& rb = bodies.emplace_back(std::make_unique<btRigidBody>(info));
            rb->setAngularFactor(0);
            rb->setFlags(rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            world.addRigidBody(rb.get());
            listeners.push_back(std::make_unique<RawListener>());
            moving.push_back(&Add(rb.get(), listeners.back().get()));
            if (i % 2) sliders.push_back(rb.get());
        }
    }
    RawBody& Add(btRigidBody* rb, RawListener* listener) {
        RawBody& r = records.emplace_back();
        r.rb = rb;
        r.listener = listener;
        r.index = static_cast<uint32_t>(records.size() - 1);
        r.pose = rb->getWorldTransform();
        rb->setUserPointer(&r);
        return r;
    }
    ~RawScene() {
        for (auto& rb : bodies) world.removeRigidBody(rb.get());
    }
    static void Send(RawListener* to, int phase, const RawContact& c) {
        if (!to) return;
        if (phase == 0)
            to->OnEnter(c);
        else if (phase == 1)
            to->OnStay(c);
        else
            to->OnExit(c);
    }
    static void Deliver(const RawPair& p, int phase) {
        RawContact c;
        c.point = p.point;
        c.other = p.b->rb;
        c.normal = p.normal;
        c.relativeVelocity = -p.relativeVelocity;
        c.impulse = p.normal * p.impulse;
        Send(p.a->listener, phase, c);
        c.other = p.a->rb;
        c.normal = -p.normal;
        c.relativeVelocity = p.relativeVelocity;
        c.impulse = c.normal * p.impulse;
        Send(p.b->listener, phase, c);
    }
    void Step() {
        t += kStep;
        float vx = PushAt(t);
        for (btRigidBody* rb : sliders) {
            rb->setLinearVelocity(btVector3(vx, rb->getLinearVelocity().y(), 0));
            rb->activate(true);
        }
        for (RawBody* b : moving) b->stepVelocity = b->rb->getLinearVelocity();
        world.stepSimulation(kStep, 0, kStep);
        // The game's objects follow the bodies that moved.
        for (RawBody* b : moving)
            if (b->rb->isActive()) b->pose = b->rb->getWorldTransform();
        // One record per touching pair from the manifolds: the deepest point, the impulses summed.
        now.clear();
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int deepest = -1;
            float depth = 0, impulse = 0;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() > 0.02f) continue;  // the engine's keep-touching margin
                impulse += pt.getAppliedImpulse();
                if (deepest < 0 || pt.getDistance() < depth) deepest = j, depth = pt.getDistance();
            }
            if (deepest < 0) continue;
            const btManifoldPoint& pt = m->getContactPoint(deepest);
            auto* a = static_cast<RawBody*>(m->getBody0()->getUserPointer());
            auto* b = static_cast<RawBody*>(m->getBody1()->getUserPointer());
            btVector3 normal = pt.m_normalWorldOnB;  // from body 1 to body 0
            if (a->index > b->index) std::swap(a, b), normal = -normal;
            RawPair& r = now.emplace_back();
            r.key = (uint64_t(a->index) << 32) | b->index;
            r.a = a;
            r.b = b;
            r.depth = depth;
            r.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            r.normal = normal;
            r.relativeVelocity = a->stepVelocity - b->stepVelocity;
            r.impulse = impulse;
        }
        // Sorted through small (key, index) entries rather than moving the records.
        byKey.clear();
        for (size_t i = 0; i < now.size(); ++i) byKey.emplace_back(now[i].key, static_cast<uint32_t>(i));
        std::sort(byKey.begin(), byKey.end());
        // Against the last step's: new pairs enter when they touch, known ones stay, the rest exit.
        next.clear();
        size_t k = 0;
        for (const auto& [key, index] : byKey) {
            const RawPair& p = now[index];
            for (; k < touching.size() && touching[k].key < key; ++k) Deliver(touching[k], 2);
            const bool stays = k < touching.size() && touching[k].key == key;
            if (stays) ++k;
            if (!stays && p.depth > 0) continue;
            Deliver(p, stays ? 1 : 0);
            next.push_back(p);
        }
        for (; k < touching.size(); ++k) Deliver(touching[k], 2);
        touching.swap(next);
    }
    long Stays() const {
        long n = 0;
        for (const auto& c : listeners) n += c->stays;
        return n;
    }
};

// range(0): frames stepped before the timing starts; iterations: steps timed.
void BM_BoxesOnTilesAgainstRawBullet(benchmark::State& state) {
    auto ours = std::make_unique<EngineScene>();
    auto raw = std::make_unique<RawScene>();
    for (int i = 0; i < state.range(0); ++i) {
        ours->Step();
        raw->Step();
    }
    long oursStays = ours->Stays(), rawStays = raw->Stays();
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours->Step();
        auto t1 = Clock::now();
        raw->Step();
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double steps = double(state.iterations());
    state.counters["ours_us"] = oursSeconds / steps * 1e6;
    state.counters["bullet_us"] = rawSeconds / steps * 1e6;
    state.counters["ratio"] = oursSeconds / rawSeconds;
    // Both should see the same contacts: about one stay per box per step.
    state.counters["stays/step"] = double(ours->Stays() - oursStays) / steps;
    state.counters["bullet_stays/step"] = double(raw->Stays() - rawStays) / steps;
}
BENCHMARK(BM_BoxesOnTilesAgainstRawBullet)
    ->ArgName("after_frames")
    ->Arg(25)
    ->Arg(600)
    ->Iterations(100)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
