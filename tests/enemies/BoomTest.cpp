// The explosive: one hit per explosive on the crowd (shield first, then hit points), two prisoners
// released, the crowd slowed to 1/2.5, the effect spawned above it; the finale's crowd is spared.
#include <gtest/gtest.h>

#include "crowd/PlayersMove.h"
#include "enemies/Boom.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "track/ArrestAndRopeCon.h"
#include "support/CrowdSuite.h"

using namespace engine;
using namespace cuff;

namespace {

constexpr float kDt = 0.02f;

// A crowd overlapping an explosive from the start, so the trigger fires in the first step. The
// root and one member both carry colliders on layer "Player".
struct Blast {
    World& world;
    GameObject* crowd;
    PlayersMove* pm;
    ArrestAndRopeCon* finale;
    Rigidbody* body;
    GameObject* boom;
    GameObject* fxTemplate;
    std::vector<GameObject*> prisoners;

    Blast(World& w, int prisonerCount, float speed) : world(w) {
        world.layers().SetName(11, "Player");
        crowd = world.CreateGameObject("Crowd");
        crowd->layer(11);
        body = crowd->AddComponent<Rigidbody>();
        body->useGravity(false);
        crowd->AddComponent<SphereCollider>();
        pm = crowd->AddComponent<PlayersMove>();
        finale = crowd->AddComponent<ArrestAndRopeCon>();
        GameObject* member = world.CreateGameObject("Member", &crowd->transform());
        member->layer(11);
        member->AddComponent<BoxCollider>();
        for (int i = 0; i < prisonerCount; ++i) {
            prisoners.push_back(world.CreateGameObject("Prisoner"));
            finale->AddEnemy(&prisoners.back()->transform());
        }
        fxTemplate = world.CreateTemplateObject("fx_boom");
        boom = world.CreateGameObject("Boom");
        boom->transform().position({0, 0, 0.2f});
        auto* box = boom->AddComponent<BoxCollider>();
        box->isTrigger(true);
        box->size({3, 2, 1});
        boom->AddComponent<Boom>()->fx_boom = fxTemplate;
        world.RunPendingStarts();
        body->velocity({0, 0, speed});
    }
};

class BoomTest : public test::CrowdSuite {};

}  // namespace

TEST_F(BoomTest, OneHitPerExplosiveSlowsTheCrowdAndReleasesTwoPrisoners) {
    struct Case {
        int prisoners;
        size_t left;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {5, 3}};
    for (const Case& c : cases) {
        World world;
        Blast b(world, c.prisoners, 20);
        Ref<GameObject> boom = b.boom;
        world.Frame(kDt);
        EXPECT_EQ(b.pm->Hp(), -1) << "two crowd colliders in one step cost one hit point";
        ASSERT_EQ(b.finale->enemies.size(), c.left) << c.prisoners << " prisoners";
        if (c.left > 0) {
            EXPECT_EQ(b.finale->enemies[0].get(), &b.prisoners[0]->transform()) << "the front stays";
        }
        // The crowd's step pushed it by 3 u/s^2 on the ground before the blast divided it.
        EXPECT_NEAR(b.body->velocity().z, (20 + 3 * kDt) / 2.5f, 1e-3f);
        EXPECT_FALSE(boom) << "the explosive is gone by the end of the frame";
    }
}

TEST_F(BoomTest, EffectSpawnsOneUnitAboveFacingDown) {
    World world;
    Blast b(world, 0, 10);
    world.Frame(kDt);
    GameObject* fx = nullptr;
    for (GameObject* g : world.RootObjects())
        if (g->name() == "fx_boom") fx = g;
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform().position(), Vector3(0, 1, 0.2f));
    EXPECT_NEAR(Quaternion::Angle(fx->transform().rotation(), Quaternion::Euler(90, 0, 0)), 0, 1e-3f);
}

TEST_F(BoomTest, AShieldIsSpentBeforeHitPoints) {
    World world;
    Blast b(world, 0, 10);
    b.pm->Kind(PlayerMoveKind::Motor);
    ASSERT_EQ(b.pm->HuDun(), 1);
    world.Frame(kDt);
    EXPECT_EQ(b.pm->HuDun(), 0);
    EXPECT_EQ(b.pm->Hp(), 0);
    EXPECT_EQ(b.pm->Kind(), PlayerMoveKind::Normal);
}

TEST_F(BoomTest, IgnoresOtherLayersAndTheFinaleCrowd) {
    {
        World world;
        Blast b(world, 3, 10);
        b.crowd->layer(0);
        for (Transform* t : b.crowd->transform().children()) t->gameObject()->layer(0);
        Ref<GameObject> boom = b.boom;
        world.Frame(kDt);
        EXPECT_TRUE(boom);
        EXPECT_EQ(b.pm->Hp(), 0);
        EXPECT_EQ(b.finale->enemies.size(), 3u);
    }
    {
        World world;
        Blast b(world, 3, 10);
        b.pm->enabled(false);  // the finale has taken the crowd over
        Ref<GameObject> boom = b.boom;
        world.Frame(kDt);
        EXPECT_TRUE(boom) << "left live";
        EXPECT_TRUE(boom->GetComponent<Boom>()->isFirst);
        EXPECT_EQ(b.finale->enemies.size(), 3u);
        EXPECT_NEAR(b.body->velocity().z, 10, 1e-4f);
    }
}

// The toss: the model leaves from the runner's hands, flies the arc the launch velocity gives under
// the scene's gravity and comes to rest on the explosive's spot; an aim no throw reaches is no toss.
TEST(BoomToss, ModelFliesFromTheHandsOntoTheSpot) {
    struct Case {
        Vector3 from;
        float angle;
        bool flies;
    } cases[] = {
        {{0, 1.3f, 0.6f}, 60, true},
        {{0.5f, 1.0f, 1.5f}, 30, true},
        {{0, -1.0f, 0.5f}, 30, false},  // the spot lies above the line of the launch: no speed
        {{0, 0, 0}, 60, false},        // no toss asked for
    };
    for (const Case& c : cases) {
        World world;
        world.time().fixedDeltaTime = kDt;
        GameObject* boom = world.CreateGameObject("Boom");
        boom->transform().position({2, 0, 50});
        GameObject* model = world.CreateGameObject("Model", &boom->transform());
        auto* b = boom->AddComponent<Boom>();
        b->model = &model->transform();
        b->tossFrom = c.from;
        b->tossAngle = c.angle;
        world.RunPendingStarts();
        EXPECT_EQ(b->Flying(), c.flies) << c.from.z;
        if (!c.flies) {
            EXPECT_EQ(model->transform().localPosition(), Vector3::zero());
            continue;
        }
        EXPECT_LT(Vector3::Distance(model->transform().localPosition(), c.from), 1e-4f);
        float peak = c.from.y;
        float closest = 1e9f;
        int steps = 0;
        while (b->Flying() && steps < 500) {
            world.Frame(kDt);
            ++steps;
            Vector3 local = model->transform().localPosition();
            peak = std::max(peak, local.y);
            if (b->Flying()) closest = std::min(closest, local.magnitude());
        }
        EXPECT_FALSE(b->Flying());
        EXPECT_GT(steps, 5);
        EXPECT_GT(peak, c.from.y) << "thrown upward first";
        EXPECT_LT(closest, 0.25f) << "the arc passes through the spot";
        EXPECT_EQ(model->transform().localPosition(), Vector3::zero());
    }
}
