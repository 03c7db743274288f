// FXExplosion (strength range, masked layers, the camera impulse) and FXRagdoll (the switch both
// ways, props coming loose as copies, layers).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/ImpulseSource.h"
#include "engine/render/VirtualCameraSystem.h"
#include "fx/FXExplosion.h"
#include "fx/FXRagdoll.h"
#include "fx/FXUtils.h"

namespace {

using namespace engine;
using namespace cuff;

struct FXPhysics : ::testing::Test {
    World world;
    void SetUp() override {
        RegisterPhysicsTypes();
        world.time().fixedDeltaTime = 0.02f;
        world.gravity({0, 0, 0});
        world.layers().SetName(14, "Ragdoll");
    }
    // A 1 kg body at `p` with `colliders` unit spheres on child objects (all at its centre).
    Rigidbody* Body(const Vector3& p, int layer, int colliders = 1) {
        GameObject* go = world.CreateGameObject("body");
        go->layer(layer);
        go->transform().position(p);
        for (int i = 0; i < colliders; ++i) {
            GameObject* part = world.CreateGameObject("part", &go->transform());
            part->layer(layer);
            part->AddComponent<SphereCollider>()->radius(0.5f);
        }
        return go->AddComponent<Rigidbody>();
    }
    FXExplosion* Explosion(bool withImpulse) {
        GameObject* go = world.CreateGameObject("explosion");
        auto* e = go->AddComponent<FXExplosion>();
        e->radius = 10;
        e->forceRange = {500, 1000};
        e->upward = 0;
        e->layerMask = 1 << 14;
        if (withImpulse) go->AddComponent<ImpulseSource>();
        return e;
    }
};

TEST_F(FXPhysics, ExplosionPushesEachColliderOnTheMaskedLayersWithinItsStrength) {
    Rigidbody* near = Body({5, 0, 0}, 14);      // half the radius away: half the strength
    Rigidbody* twice = Body({0, 0, 5}, 14, 2);  // two colliders inside: pushed twice
    Rigidbody* masked = Body({-5, 0, 0}, 0);
    Rigidbody* outside = Body({0, 0, -30}, 14);
    world.RunPendingStarts();
    Explosion(false)->Explode();
    world.Frame(0.02f);
    // A force of F newtons for one 0.02 s step on 1 kg at half strength: dv = F * 0.5 * 0.02.
    const float one = near->velocity().x;
    EXPECT_GE(one, 500 * 0.5f * 0.02f - 1e-3f);
    EXPECT_LE(one, 1000 * 0.5f * 0.02f + 1e-3f);
    EXPECT_NEAR(near->velocity().y, 0, 1e-4f);  // straight away from the centre
    const float two = twice->velocity().z;
    EXPECT_GE(two, 2 * 500 * 0.5f * 0.02f - 1e-3f);
    EXPECT_LE(two, 2 * 1000 * 0.5f * 0.02f + 1e-3f);
    EXPECT_EQ(masked->velocity(), Vector3::zero());
    EXPECT_EQ(outside->velocity(), Vector3::zero());
}

TEST_F(FXPhysics, ExplosionShakesTheCameraOnlyThroughAnImpulseSourceEvenWithNothingToPush) {
    for (bool withImpulse : {false, true}) {
        SCOPED_TRACE(withImpulse ? "with impulse source" : "without");
        World w;
        w.time().fixedDeltaTime = 0.02f;
        auto* e = w.CreateGameObject("explosion")->AddComponent<FXExplosion>();
        if (withImpulse) e->gameObject()->AddComponent<ImpulseSource>();
        e->explodeOnStart = true;
        VirtualCameraSystem& cameras = VirtualCameraSystem::Get();
        w.Frame(0.02f);  // Start explodes; the camera step ages the impulse
        EXPECT_EQ(cameras.ImpulseOffset().magnitude() > 0, withImpulse);
    }
}

// A character with a two-bone rig below its "Model", an animator, and props A (shown, with FXUtils),
// B (hidden) and C (shown) in that order, each with a kinematic body.
struct Character {
    GameObject* root;
    Transform *torso, *arm;
    Animator* animator;
    RagdollRig* rig;
    FXRagdoll* ragdoll;
    GameObject *a, *b, *c;
};

Character MakeCharacter(World& world) {
    Character ch{};
    world.BeginBatch();
    ch.root = world.CreateGameObject("Character");
    ch.root->transform().position({0, 0, 10});
    Transform* model = &world.CreateGameObject("Model", &ch.root->transform())->transform();
    ch.torso = &world.CreateGameObject("Torso", model)->transform();
    ch.torso->localPosition({0, 1, 0});
    ch.arm = &world.CreateGameObject("Arm", model)->transform();
    ch.arm->localPosition({0.3f, 1.4f, 0});
    ch.animator = ch.root->AddComponent<Animator>();
    ch.rig = ch.root->AddComponent<RagdollRig>();
    RagdollBone torso;
    torso.part = "Torso";
    torso.shape = RagdollShape::Box;
    RagdollBone arm;
    arm.part = "Arm";
    arm.parent = "Torso";
    ch.rig->bones = {torso, arm};
    float x = -1;
    auto prop = [&](const char* name, bool shown) {
        GameObject* p = world.CreateGameObject(name, &ch.root->transform());
        p->transform().localPosition({x++, 1.8f, 0});
        p->AddComponent<BoxCollider>()->size({0.3f, 0.1f, 0.3f});
        p->AddComponent<Rigidbody>()->isKinematic(true);
        p->AddComponent<FXUtils>();
        p->SetActive(shown);
        return p;
    };
    ch.a = prop("A", true);
    ch.b = prop("B", false);
    ch.c = prop("C", true);
    ch.ragdoll = ch.root->AddComponent<FXRagdoll>();
    ch.ragdoll->rigBuilder = ch.rig;
    ch.ragdoll->rigRoot = model;
    ch.ragdoll->detachableObjects = {ch.a, ch.b, ch.c};
    world.EndBatch();
    world.RunPendingStarts();
    return ch;
}

TEST_F(FXPhysics, RagdollOnLetsTheBonesFallAndPropsLooseUpToTheFirstHiddenOne) {
    world.gravity({0, -9.81f, 0});
    Character ch = MakeCharacter(world);
    // The rig makes its bodies only when physics first takes over.
    EXPECT_TRUE(ch.rig->Bodies().empty());
    EXPECT_EQ(ch.ragdoll->animator.get(), ch.animator);
    const size_t objectsBefore = world.RootObjects().size();

    ch.ragdoll->EnableRagdoll(true);
    // Collected then: the two bone bodies below the rig's root (not the props' own).
    ASSERT_EQ(ch.ragdoll->rigidbodies.size(), 2u);
    EXPECT_FALSE(ch.animator->enabled());
    EXPECT_TRUE(ch.rig->simulated());
    for (Rigidbody* rb : ch.rig->Bodies()) {
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_FALSE(rb->gameObject()->GetComponent<Collider>()->isTrigger());
    }
    // A came loose as a copy at the scene root; the walk stopped at hidden B, so C stays on.
    EXPECT_FALSE(ch.a->activeSelf());
    EXPECT_TRUE(ch.c->activeSelf());
    ASSERT_EQ(world.RootObjects().size(), objectsBefore + 1);
    GameObject* copy = world.RootObjects().back();
    EXPECT_EQ(copy->GetComponent<FXUtils>(), nullptr);
    ASSERT_NE(copy->GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(copy->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_LT((copy->transform().position() - ch.a->transform().position()).magnitude(), 1e-4f);

    const float startY = ch.torso->position().y;
    for (int i = 0; i < 20; ++i) world.Frame(0.02f);
    EXPECT_LT(ch.torso->position().y, startY - 0.5f);
    EXPECT_LT(copy->transform().position().y, 1.3f);  // the copy fell too
}

TEST_F(FXPhysics, RagdollOffRestoresThePoseAndThePropsButLeavesTheCopies) {
    world.gravity({0, -9.81f, 0});
    Character ch = MakeCharacter(world);
    const Vector3 armAt = ch.arm->localPosition();
    ch.ragdoll->EnableRagdoll(true);
    for (int i = 0; i < 20; ++i) world.Frame(0.02f);
    const size_t withCopy = world.RootObjects().size();

    ch.ragdoll->EnableRagdoll(false);
    EXPECT_TRUE(ch.animator->enabled());
    EXPECT_TRUE(ch.rig->enabled());
    for (Rigidbody* rb : ch.rig->Bodies()) {
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_TRUE(rb->gameObject()->GetComponent<Collider>()->isTrigger());
    }
    EXPECT_EQ(ch.arm->localPosition(), armAt);
    EXPECT_EQ(ch.torso->localPosition(), Vector3(0, 1, 0));
    for (GameObject* p : {ch.a, ch.b, ch.c}) EXPECT_TRUE(p->activeSelf());
    EXPECT_EQ(world.RootObjects().size(), withCopy);

    // On again: only the props that are shown come loose again, a new copy each.
    ch.b->SetActive(false);
    ch.ragdoll->EnableRagdoll(true);
    EXPECT_EQ(world.RootObjects().size(), withCopy + 1);
}

TEST_F(FXPhysics, RagdollLayerNameMovesTheBodiesOrNothingWhenNoSuchLayer) {
    Character ch = MakeCharacter(world);
    auto capture = std::make_shared<CaptureSink>();
    Log::AddSink(capture);
    ch.ragdoll->LayerName("Ragdoll");
    for (Rigidbody* rb : ch.rig->Bodies()) EXPECT_EQ(rb->gameObject()->layer(), 14);
    ch.ragdoll->LayerName("Ragdol");
    for (Rigidbody* rb : ch.rig->Bodies()) EXPECT_EQ(rb->gameObject()->layer(), 14);
    EXPECT_TRUE(capture->Contains("no layer named 'Ragdol'"));
    Log::RemoveSink(capture);
}

}  // namespace
