// Step time of the physics world: boxes resting on a floor, kept awake or allowed to sleep.
// Each step includes the contact diff that feeds the trigger and collision callbacks. The
// component cases run whole frames of a World: transform sync, step, pose write-back and the
// callbacks delivered to a component on every box.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

struct Scene {
    PhysicsWorld world;
    std::vector<BodyId> boxes;
};

void Build(Scene& s, int count) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    ShapeDesc floor;
    floor.size = {side * 1.5f + 4, 1, side * 1.5f + 4};
    BodyId ground = s.world.CreateBody(BodyType::Static, {0, -0.5f, 0}, Quaternion::identity());
    s.world.AddShape(ground, floor);
    ShapeDesc box;  // 1 m cube
    for (int i = 0; i < count; ++i) {
        float x = (i % side - side * 0.5f) * 1.5f, z = (i / side - side * 0.5f) * 1.5f;
        BodyId b = s.world.CreateBody(BodyType::Dynamic, {x, 0.5f, z}, Quaternion::identity());
        s.world.AddShape(b, box);
        s.boxes.push_back(b);
    }
    for (int i = 0; i < 50; ++i) s.world.Step(0.02f);  // settle: every box has its floor contact
}

void BM_StepAwakeBoxes(benchmark::State& state) {
    Scene s;
    Build(s, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (BodyId b : s.boxes) s.world.WakeUp(b);
        s.world.Step(0.02f);
        benchmark::DoNotOptimize(s.world.Contacts().data());
    }
    state.counters["contacts"] = static_cast<double>(s.world.Contacts().size());
}
BENCHMARK(BM_StepAwakeBoxes)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_StepSleepingBoxes(benchmark::State& state) {
    Scene s;
    Build(s, static_cast<int>(state.range(0)));
    for (int i = 0; i < 200; ++i) s.world.Step(0.02f);  // past the time Bullet needs to put them to sleep
    for (auto _ : state) {
        s.world.Step(0.02f);
        benchmark::DoNotOptimize(s.world.Contacts().data());
    }
    int sleeping = 0;
    for (BodyId b : s.boxes) sleeping += s.world.IsSleeping(b) ? 1 : 0;
    state.counters["sleeping"] = sleeping;
}
BENCHMARK(BM_StepSleepingBoxes)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The crowd's shape of load: kinematic trigger spheres moved by code through static gate triggers.
// With the argument 1 the members' layer does not meet itself, as a crowd layer would be set up.
void BM_StepKinematicTriggers(benchmark::State& state) {
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    const int memberLayer = 8;
    if (state.range(1)) w.SetLayersCollide(memberLayer, memberLayer, false);
    ShapeDesc gate;
    gate.size = {4, 3, 0.5f};
    gate.isTrigger = true;
    for (int g = 0; g < 20; ++g) w.AddShape(w.CreateBody(BodyType::Static, {0, 1.5f, g * 5.0f}, {}), gate);
    ShapeDesc member;
    member.kind = ShapeDesc::Sphere;
    member.radius = 0.3f;
    member.isTrigger = true;
    std::vector<BodyId> crowd;
    for (int i = 0; i < state.range(0); ++i) {
        crowd.push_back(w.CreateBody(BodyType::Kinematic, {(i % 10) * 0.4f - 2, 0.5f, (i / 10) * 0.4f}, {}, 1,
                                     memberLayer));
        w.AddShape(crowd.back(), member);
    }
    float z = 0;
    for (auto _ : state) {
        z += 0.1f;
        if (z > 100) z = 0;
        for (size_t i = 0; i < crowd.size(); ++i)
            w.SetPosition(crowd[i], {(i % 10) * 0.4f - 2, 0.5f, (i / 10) * 0.4f + z});
        w.Step(0.02f);
        benchmark::DoNotOptimize(w.Contacts().data());
    }
}
BENCHMARK(BM_StepKinematicTriggers)->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMicrosecond);

class ContactCounter : public Component {
public:
    int enters = 0, stays = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
    void OnCollisionStay(const Collision&) override { ++stays; }
};

// Rigidbody boxes on a floor of 1,000 static box colliders (a 40 x 25 grid of 2 m tiles); every
// second box is pushed along +x each step so that it slides across tile seams, the rest rest.
void BM_FrameRigidbodyBoxes(benchmark::State& state) {
    World world;
    world.time().fixedDeltaTime = 0.02f;
    for (int i = 0; i < 1000; ++i) {
        GameObject* tile = world.CreateGameObject("tile");
        tile->transform().position({(i % 40) * 2.0f - 40, -0.5f, (i / 40) * 2.0f - 25});
        tile->AddComponent<BoxCollider>()->size({2, 1, 2});
    }
    const int count = static_cast<int>(state.range(0));
    std::vector<Rigidbody*> sliders;
    std::vector<ContactCounter*> counters;
    for (int i = 0; i < count; ++i) {
        GameObject* box = world.CreateGameObject("box");
        box->transform().position({(i % 25) * 2.8f - 35, 0.5f, (i / 25) * 2.4f - 24});
        box->AddComponent<BoxCollider>();
        Rigidbody* rb = box->AddComponent<Rigidbody>();
        rb->constraints(RigidbodyConstraints::FreezeRotation);
        counters.push_back(box->AddComponent<ContactCounter>());
        if (i % 2) sliders.push_back(rb);
    }
    world.RunPendingStarts();
    for (int i = 0; i < 25; ++i) world.Frame(0.02f);  // settle onto the floor
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        float vx = std::fmod(t, 4.0f) < 2.0f ? 2.0f : -2.0f;  // back and forth, staying on the floor
        for (Rigidbody* rb : sliders) rb->velocity({vx, rb->velocity().y, 0});
        world.Frame(0.02f);
    }
    long stays = 0;
    for (ContactCounter* c : counters) stays += c->stays;
    state.counters["stays/step"] = benchmark::Counter(static_cast<double>(stays) / state.iterations());
}
BENCHMARK(BM_FrameRigidbodyBoxes)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// The humanoid's six bones (as its template lists them): a torso, a head and arms on cone-twist
// joints, legs on hinges.
std::vector<RagdollBone> HumanoidBones() {
    auto bone = [](const char* part, const char* parent, RagdollShape shape, Vector3 center, float mass) {
        RagdollBone b;
        b.part = part;
        b.parent = parent;
        b.shape = shape;
        b.center = center;
        b.mass = mass;
        return b;
    };
    std::vector<RagdollBone> bones;
    bones.push_back(bone("Torso", "", RagdollShape::Box, {0, 0.3f, 0}, 3));
    bones.back().size = {0.46f, 0.6f, 0.26f};
    bones.push_back(bone("Head", "Torso", RagdollShape::Sphere, {0, 0.17f, 0}, 1));
    bones.back().radius = 0.17f;
    bones.back().axis = {0, 1, 0};
    for (const char* arm : {"ArmL", "ArmR"}) {
        bones.push_back(bone(arm, "Torso", RagdollShape::Capsule, {0, -0.3f, 0}, 0.5f));
        bones.back().radius = 0.07f;
        bones.back().height = 0.66f;
        bones.back().swingLimit = 70;
    }
    for (const char* leg : {"LegL", "LegR"}) {
        bones.push_back(bone(leg, "Torso", RagdollShape::Capsule, {0, -0.42f, 0}, 1.2f));
        bones.back().radius = 0.08f;
        bones.back().height = 0.84f;
        bones.back().joint = RagdollJoint::Hinge;
        bones.back().axis = {1, 0, 0};
        bones.back().minLimit = -90;
        bones.back().maxLimit = 30;
    }
    return bones;
}

// Whole frames of a World with `range(0)` ragdoll bones (humanoids of six) tumbling on a floor:
// every 50 steps each is thrown up again with a spin, so they stay in the air and in contact with
// each other and the floor rather than coming to rest.
void BM_FrameRagdollBones(benchmark::State& state) {
    World world;
    world.time().fixedDeltaTime = 0.02f;
    GameObject* floor = world.CreateGameObject("floor");
    floor->transform().position({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size({60, 1, 60});
    const std::vector<RagdollBone> bones = HumanoidBones();
    const Vector3 partAt[] = {{0, 0.85f, 0}, {0, 1.45f, 0}, {-0.31f, 1.38f, 0},
                              {0.31f, 1.38f, 0}, {-0.12f, 0.85f, 0}, {0.12f, 0.85f, 0}};
    const int perCharacter = static_cast<int>(bones.size());
    const int characters = (static_cast<int>(state.range(0)) + perCharacter - 1) / perCharacter;
    std::vector<Rigidbody*> bodies;
    for (int c = 0; c < characters; ++c) {
        GameObject* root = world.CreateGameObject("character");
        root->transform().position({(c % 6) * 2.5f - 7.5f, 0.5f + (c % 3) * 0.7f, (c / 6) * 2.5f - 7.5f});
        for (size_t i = 0; i < bones.size(); ++i)
            world.CreateGameObject(bones[i].part, &root->transform())->transform().localPosition(partAt[i]);
        auto* rig = root->AddComponent<RagdollRig>();
        rig->bones = bones;
        rig->enabled(false);
        for (Rigidbody* rb : rig->Bodies()) {
            rb->isKinematic(false);
            bodies.push_back(rb);
        }
        for (Collider* col : root->GetComponentsInChildren<Collider>()) col->isTrigger(false);
    }
    world.RunPendingStarts();
    int step = 0;
    for (auto _ : state) {
        if (step++ % 50 == 0)
            for (size_t i = 0; i < bodies.size(); ++i) {
                bodies[i]->velocity({std::sin(i * 1.7f) * 2, 5, std::cos(i * 1.3f) * 2});
                bodies[i]->angularVelocity({std::sin(i * 0.9f) * 6, 3, std::cos(i * 0.7f) * 6});
            }
        world.Frame(0.02f);
    }
    state.counters["bones"] = static_cast<double>(bodies.size());
}
BENCHMARK(BM_FrameRagdollBones)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
