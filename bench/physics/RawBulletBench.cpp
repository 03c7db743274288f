// bench_physics against raw Bullet: the same scene — 1,000 static 2 m floor tiles, 500 boxes that
// cannot turn, every second one pushed back and forth along +x, a component counting contact
// callbacks on every box — built once through the engine (World frames: velocity writes, the step,
// pose write-back, contact gathering and delivery to components) and once directly on Bullet with
// the same algorithms and settings (dynamic AABB tree with deferred pair finding, the engine's
// aligned box-box contact, 4 solver passes, margins, friction, sleeping statics) and a minimal
// enter/stay diff of touching pairs after each step, delivered to a counter on each box.
// Both run in one program, one step of each in turn, so both see the same machine. Two phases:
// the steps right after the boxes settle (frames 25 to 125; the contact caches are still filling)
// and the steady state (after 600 frames). Counters: microseconds per step each, and the ratio.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

struct RawCounter {
    long enters = 0, stays = 0;
    virtual ~RawCounter() = default;
    virtual void OnEnter() { ++enters; }
    virtual void OnStay() { ++stays; }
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
    std::vector<btRigidBody*> sliders;
    std::vector<std::unique_ptr<RawCounter>> counters;
    // Touching pairs (by body address) after the last step, sorted; this step's.
    std::vector<std::pair<const void*, const void*>> touching, now;
    float t = 0;

    RawScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        broadphase.m_deferedcollide = true;
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &alignedBoxes);
        world.getSolverInfo().m_numIterations = 4;
        tileShape.setMargin(0.04f);
        boxShape.setMargin(0.04f);
        for (int i = 0; i < kTiles; ++i) {
            Vector3 p = TilePosition(i);
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &tileShape);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_friction = 0.5f;
            auto& rb = bodies.emplace_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(rb.get());
            rb->forceActivationState(ISLAND_SLEEPING);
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
            counters.push_back(std::make_unique<RawCounter>());
            rb->setUserPointer(counters.back().get());
            world.addRigidBody(rb.get());
            if (i % 2) sliders.push_back(rb.get());
        }
    }
    ~RawScene() {
        for (auto& rb : bodies) world.removeRigidBody(rb.get());
    }
    void Step() {
        t += kStep;
        float vx = PushAt(t);
        for (btRigidBody* rb : sliders) {
            rb->setLinearVelocity(btVector3(vx, rb->getLinearVelocity().y(), 0));
            rb->activate(true);
        }
        world.stepSimulation(kStep, 0, kStep);
        // Touching pairs from the manifolds, diffed against the last step's.
        now.clear();
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            bool touches = false;
            for (int j = 0; j < m->getNumContacts() && !touches; ++j) touches = m->getContactPoint(j).getDistance() <= 0;
            if (!touches) continue;
            const void *a = m->getBody0(), *b = m->getBody1();
            now.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(now.begin(), now.end());
        size_t k = 0;
        for (const auto& pair : now) {
            while (k < touching.size() && touching[k] < pair) ++k;
            bool stays = k < touching.size() && touching[k] == pair;
            for (const void* side : {pair.first, pair.second}) {
                auto* c = static_cast<RawCounter*>(static_cast<const btCollisionObject*>(side)->getUserPointer());
                if (!c) continue;
                if (stays)
                    c->OnStay();
                else
                    c->OnEnter();
            }
        }
        touching.swap(now);
    }
    long Stays() const {
        long n = 0;
        for (const auto& c : counters) n += c->stays;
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
