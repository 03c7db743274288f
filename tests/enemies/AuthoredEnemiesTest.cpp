// The shipped runner, explosive, handcuff, effect and lock-on templates: they load, their references
// land inside each copy, and a runner copy on real ground runs, stays grounded and drops explosives.
#include <gtest/gtest.h>

#include "audio/AudioGameTypes.h"
#include "crowd/CrowdTypes.h"
#include "crowd/PlayersMove.h"
#include "enemies/Boom.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyMove.h"
#include "enemies/EnemyTypes.h"
#include "enemies/ShouKao.h"
#include "enemies/SuoDing.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/io/CoreTypes.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Input.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleAttachment.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderEffectTypes.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Rope.h"

using namespace engine;
using namespace cuff;

namespace {

// Loads the game's real templates instead of scenes built in code, so a broken name or reference
// in the data shows up here. The first test inspects templates and copies without running a frame,
// and the second puts a runner copy in a world with a ground and a crowd and simulates it. SetUp
// registers the component types that the templates name, which has to happen before any load.
// Layer names belong to a World, so each test names them right after creating its own.
class AuthoredEnemiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCoreTypes();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterRenderEffectTypes();
        RegisterAudioTypes();
        RegisterAudioGameTypes();
        RegisterCrowdTypes();
        RegisterEnemyTypes();
    }
    // The level's names for the layers these templates use.
    static void NameLayers(World& world) {
        world.layers().SetName(8, "Ground");
        world.layers().SetName(11, "Player");
    }
};

}  // namespace

TEST_F(AuthoredEnemiesTest, TemplatesLoadWithTheirReferencesInPlace) {
    World world;
    NameLayers(world);
    for (const char* name : {"EnemyRunner", "Boom", "fx_boom", "ShouKao", "fx_shouKao", "SuoDing", "RopeKit"})
        EXPECT_NE(Resources::LoadTemplate(name), nullptr) << name;

    GameObject* runner = Instantiate(Resources::LoadTemplate("EnemyRunner"));
    ASSERT_NE(runner, nullptr);
    auto* move = runner->GetComponent<EnemyMove>();
    ASSERT_NE(move, nullptr);
    // Comparing addresses works because loading the same name again gives back the same template
    // object. The copy therefore still points at the shared Boom template and not at a duplicate
    // of it.
    EXPECT_EQ(move->BoomPrefab.get(), Resources::LoadTemplate("Boom"));
    ASSERT_NE(runner->GetComponent<Animator>(), nullptr) << "the runner drives its own animator";
    ASSERT_NE(runner->GetComponent<Rigidbody>(), nullptr);
    auto* outline = runner->GetComponent<Outline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->enabled()) << "highlighted only while targeted";
    auto* look = runner->GetComponent<Enemy>();
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(look->shouKao);
    // A reference to something inside the template has to be redirected to the matching part of
    // the copy. If it still pointed into the template, runners would share one handcuff, and this
    // check would fail.
    EXPECT_TRUE(look->shouKao->IsChildOf(&runner->transform())) << "the copy's own handcuff";
    EXPECT_FALSE(look->shouKao->gameObject()->activeSelf());
    EXPECT_NE(look->shouKao->gameObject()->GetComponent<ShouKao>(), nullptr);

    // The template itself is inspected here, with no copy made, so nothing is added to the world.
    GameObject* boom = Resources::LoadTemplate("Boom");
    auto* b = boom->GetComponent<Boom>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->fx_boom.get(), Resources::LoadTemplate("fx_boom"));
    auto* trigger = boom->GetComponent<Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_EQ(boom->GetComponent<Rigidbody>(), nullptr) << "a still trigger: the crowd's body reports it";

    EXPECT_NE(Resources::LoadTemplate("ShouKao")->GetComponent<ShouKao>(), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("fx_shouKao")->GetComponent<Rigidbody>(), nullptr)
        << "the catch adds the body itself";
    EXPECT_NE(Resources::LoadTemplate("fx_boom")->GetComponent<ParticleSystem>(), nullptr);
    GameObject* marker = Resources::LoadTemplate("SuoDing");
    EXPECT_NE(marker->GetComponent<SuoDing>(), nullptr);
    EXPECT_GT(marker->transform().childCount(), 0) << "child 0 is the spinning part";

    GameObject* kit = Instantiate(Resources::LoadTemplate("RopeKit"));
    auto* rope = kit->GetComponent<Rope>();
    ASSERT_NE(rope, nullptr);
    EXPECT_FALSE(rope->enabled()) << "hidden until a throw";
    auto* attachment = kit->GetComponent<ParticleAttachment>();
    ASSERT_NE(attachment, nullptr);
    ASSERT_TRUE(rope->freeEnd);
    // Both references are set separately in the data; this ties them together, and the next check
    // makes sure the shared target lies inside this copy.
    EXPECT_EQ(rope->freeEnd->parent(), attachment->target.get())
        << "the free end rests on the attachment's target";
    EXPECT_TRUE(attachment->target->IsChildOf(&kit->transform()));
}

TEST_F(AuthoredEnemiesTest, ARunnerCopyRunsOnRealGroundAndDropsExplosivesWhileTargeted) {
    World world;
    NameLayers(world);
    GameObject* ground = world.CreateGameObject("Ground");
    ground->layer(8);
    // The box's top is at y = 0, and it reaches from z = -50 to 1050. A runner starting at 10 and
    // staying below 31 units per second covers under 372 in 12 s, so it cannot run off the end.
    ground->transform().position({0, -0.5f, 500});
    ground->AddComponent<BoxCollider>()->size({20, 1, 1100});
    PlayersMove* crowd = world.CreateGameObject("Crowd")->AddComponent<PlayersMove>();  // stands at z = 0
    GameObject* runner =
        Instantiate(Resources::LoadTemplate("EnemyRunner"), {0, 0, 10}, Quaternion::identity());
    auto* move = runner->GetComponent<EnemyMove>();
    // Lets the components start before the first step, so the loop's 600 frames are all running
    // time.
    world.RunPendingStarts();

    std::vector<float> dropsZ;
    size_t seen = 0;
    for (int i = 0; i < 600; ++i) {  // 12 s
        world.Frame(0.02f);
        auto booms = world.FindObjectsOfType<Boom>();
        // A rise in the count means a new explosive, and the last in the list is taken as the
        // newest. Its z is stored at once, so the measurement does not depend on the explosive
        // still existing later.
        if (booms.size() > seen) dropsZ.push_back(booms.back()->transform().position().z);
        // Follows the count down as well as up, so a drop after some explosives have gone is still
        // noticed.
        seen = booms.size();
    }
    EXPECT_EQ(crowd->minEnemy.get(), move);
    EXPECT_TRUE(move->isOnGroud) << "real contacts keep it grounded";
    // The lower bound shows that the runner got up to speed, and the upper one that it did not go
    // on accelerating.
    float vz = move->rig->velocity().z;
    EXPECT_GT(vz, 20);
    EXPECT_LT(vz, 31) << "drag caps the run";
    EXPECT_NEAR(runner->transform().position().y, 0, 0.1f);
    // At least five drops are needed by the loop below. With exactly five it compares drops 1 to
    // 4, leaving out the first, which fell while the runner was still speeding up. The tolerance
    // of 2 units leaves room for whole steps: at 30 units per second, one step of 0.02 s moves the
    // runner 0.6.
    ASSERT_GE(dropsZ.size(), 5u);
    // Once the speed has settled, one explosive about every 30 units.
    for (size_t k = dropsZ.size() - 3; k < dropsZ.size(); ++k)
        EXPECT_NEAR(dropsZ[k] - dropsZ[k - 1], 30, 2.0f) << "gap " << k;
}
