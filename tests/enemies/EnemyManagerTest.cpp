// The enemy registry's failure handler: an empty registry, a fighter registered twice, removal of
// one registration at a time, and fighters destroyed while registered.
#include <gtest/gtest.h>

#include "crowd/CrowdTypes.h"
#include "enemies/Boss.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyTypes.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveStore.h"
#include "engine/render/Animator.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderEffectTypes.h"
#include "engine/render/RenderRegistration.h"
#include "engine/services/SocialSdk.h"
#include "engine/ui/UITypes.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "support/TempAssets.h"

using namespace engine;
using namespace cuff;

namespace {

// A level controller, the registry, and three fighters (the last one the boss) whose animator
// sits on a child, as on a model.
struct Fight {
    // Source of the Failed and Succeed events that the tests raise by hand.
    GameManager* gm;
    EnemyManager* registry;
    // Same order as animators: index 0 and 1 are plain fighters, index 2 is the boss.
    std::vector<Enemy*> fighters;
    std::vector<Animator*> animators;

    explicit Fight(World& world) {
        world.BeginBatch();
        gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        registry = world.CreateGameObject("EnemyManager")->AddComponent<EnemyManager>();
        for (int i = 0; i < 3; ++i) {
            GameObject* g = world.CreateGameObject("Fighter");
            // A Boss is added and kept as an Enemy pointer, so the tests treat all three alike.
            fighters.push_back(i == 2 ? g->AddComponent<Boss>() : g->AddComponent<Enemy>());
            animators.push_back(world.CreateGameObject("Model", &g->transform())->AddComponent<Animator>());
        }
        // Naming the boss does not register it: the first failure, raised with the enemies list
        // empty, must leave the boss uncheered too.
        registry->boss = &fighters[2]->transform();
        world.EndBatch();
        world.RunPendingStarts();
    }
    // Which fighters cheered at the last failure (and clears their triggers for the next one).
    std::vector<bool> Cheered() {
        // ConsumeTrigger reports whether the trigger was set and resets it, so each call covers
        // only the time since the previous one. Results are in fighter order.
        std::vector<bool> out;
        for (Animator* a : animators) out.push_back(a->ConsumeTrigger("isSuccess"));
        return out;
    }
};

class EnemyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsTypes();  // the humanoid carries its ragdoll rig
        RegisterRenderTypes();
        RegisterRenderEffectTypes();
        RegisterUITypes();
        RegisterGameTypes();
        RegisterCrowdTypes();
        RegisterEnemyTypes();
        // Saved data goes below the fixture's temporary folder, so a GameManager made in a test
        // does not touch other saves.
        SaveStore::SetDefault(tmp.root() / "data");
    }
    // A member, so it exists before SetUp uses its path, and each test gets a fresh folder with
    // its own fixture.
    test::TempAssets tmp;
};

}  // namespace

TEST_F(EnemyManagerTest, FailureCheersEachRegistrationUntilItIsRemoved) {
    World world;
    Fight fight(world);
    // The static instance must be the registry made in this world, not one remaining from an
    // earlier test.
    ASSERT_EQ(EnemyManager::instance.get(), fight.registry);
    Enemy* a = fight.fighters[0];
    Enemy* boss = fight.fighters[2];

    fight.gm->Failed.Invoke();
    EXPECT_EQ(fight.Cheered(), (std::vector<bool>{false, false, false})) << "an empty registry does nothing";

    // Each step: a change to the registry, then a failure notification.
    struct Step {
        const char* what;
        // A pointer to member lets adding and removing share one table.
        void (EnemyManager::*change)(Enemy*);
        Enemy* fighter;
        std::vector<bool> cheered;
    } steps[] = {
        {"first registration", &EnemyManager::AddEnemy, a, {true, false, false}},
        {"second registration of the same fighter", &EnemyManager::AddEnemy, a, {true, false, false}},
        {"the boss registers", &EnemyManager::AddEnemy, boss, {true, false, true}},
        {"one of the two registrations removed", &EnemyManager::RemoveEnemy, a, {true, false, true}},
        {"removing a fighter never registered",
         &EnemyManager::RemoveEnemy,
         fight.fighters[1],
         {true, false, true}},
        {"the other registration removed", &EnemyManager::RemoveEnemy, a, {false, false, true}},
    };
    for (const Step& s : steps) {
        (fight.registry->*s.change)(s.fighter);
        fight.gm->Failed.Invoke();
        // A trigger is either set or not, so a double registration looks like a single one here.
        // It shows only when one removal leaves the fighter still cheering and a second one
        // silences it.
        EXPECT_EQ(fight.Cheered(), s.cheered) << s.what;
    }
    // Only the boss is left, which confirms that each removal took out one entry and the unknown
    // fighter none.
    EXPECT_EQ(fight.registry->enemies.size(), 1u);
}

TEST_F(EnemyManagerTest, DestroyedFightersAreSkippedByBothNotifications) {
    World world;
    Fight fight(world);
    // All three are listed, so the destroyed one is an entry that the failure handler really comes
    // across.
    for (Enemy* e : fight.fighters) fight.registry->AddEnemy(e);
    Destroy(fight.fighters[0]->gameObject());
    // Lets the destruction take effect before the events are raised.
    world.Frame(0.02f);

    fight.gm->Failed.Invoke();
    fight.gm->Succeed.Invoke();  // every fighter subscribed its success handler at start
    // The list is not compacted, so code that walks it has to check each entry before using it.
    ASSERT_EQ(fight.registry->enemies.size(), 3u) << "a dead entry stays listed";
    // Only the survivors' animators are read; the first one was destroyed together with its
    // fighter.
    EXPECT_TRUE(fight.animators[1]->IsTriggerSet("isSuccess"));
    EXPECT_TRUE(fight.animators[2]->IsTriggerSet("isSuccess"));
}

TEST_F(EnemyManagerTest, AuthoredRegistryHoldsItsBossAndCheersItOnFailure) {
    World world;
    world.BeginBatch();
    auto* gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    // Made after the GameManager and in the same batch, so the level controller is already there
    // when the registry starts.
    GameObject* root = Instantiate(Resources::LoadTemplate("EnemyManager"));
    world.EndBatch();
    world.RunPendingStarts();
    ASSERT_NE(root, nullptr);
    auto* registry = root->GetComponent<EnemyManager>();
    ASSERT_NE(registry, nullptr);
    ASSERT_TRUE(registry->boss);
    ASSERT_TRUE(registry->AttackPoint);
    auto* boss = registry->boss->gameObject()->GetComponent<Boss>();
    ASSERT_NE(boss, nullptr);
    // One entry, with no AddEnemy call in this test: the template brings its boss into the list,
    // unlike the bare registry built by Fight.
    ASSERT_EQ(registry->enemies.size(), 1u);
    EXPECT_EQ(registry->enemies[0].get(), boss);
    gm->Failed.Invoke();
    // The animator sits on the model below the boss, so it is searched for among the children.
    EXPECT_TRUE(boss->gameObject()->GetComponentInChildren<Animator>()->IsTriggerSet("isSuccess"));
}
