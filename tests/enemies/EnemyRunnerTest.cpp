// The fleeing runner: speed tiers, pitch limit, ground debounce, explosive timing, highlight,
// escape past the end marker, and the catch (freeze and hand-over to the finale).
#include <gtest/gtest.h>

#include "crowd/PlayersMove.h"
#include "enemies/Boom.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyMove.h"
#include "enemies/ShouKao.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Outline.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "track/ArrestAndRopeCon.h"
#include "support/CrowdSuite.h"

using namespace engine;
using namespace cuff;

namespace {

// One frame of this length is taken as one step of the runner's drive, so expected speed gains are
// acceleration times 0.02.
constexpr float kDt = 0.02f;

// A crowd that stands still (no body) at z = 0, so distances are exact; it still picks targets.
struct Scene {
    World& world;
    GameObject* crowd;
    PlayersMove* pm;
    // Sits on the crowd object and receives caught runners in its enemies list.
    ArrestAndRopeCon* finale;

    // Names the layers before any script starts; the numbers 8 and 11 are then used directly for
    // the floor and the crowd.
    explicit Scene(World& w) : world(w) {
        world.layers().SetName(8, "Ground");
        world.layers().SetName(11, "Player");
        crowd = world.CreateGameObject("Crowd");
        crowd->layer(11);
        pm = crowd->AddComponent<PlayersMove>();
        finale = crowd->AddComponent<ArrestAndRopeCon>();
        world.RunPendingStarts();
    }
    // A runner `ahead` units in front of the crowd; a body without gravity unless asked.
    EnemyMove* Runner(float ahead, bool body = true) {
        // Body, collider, animator and outline are added before EnemyMove and the pending starts,
        // so they are all present when it starts. Without a body the runner stays where a test
        // puts it. The outline begins disabled, so finding it enabled means the runner was
        // highlighted.
        GameObject* g = world.CreateGameObject("Runner");
        g->transform().position({0, 0, ahead});
        if (body) g->AddComponent<Rigidbody>()->useGravity(false);
        g->AddComponent<BoxCollider>();
        g->AddComponent<Animator>();
        g->AddComponent<Outline>()->enabled(false);
        auto* e = g->AddComponent<EnemyMove>();
        world.RunPendingStarts();
        return e;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }
};

// Builds only the part of a contact these tests fill in, the object touched. The floor has no
// collider, so physics reports nothing by itself and the tests call the collision handlers
// directly.
Collision GroundContact(World& w) {
    GameObject* floor = w.CreateGameObject("Floor");
    floor->layer(8);
    Collision c;
    c.gameObject = floor;
    return c;
}

class EnemyRunnerTest : public test::CrowdSuite {};

}  // namespace

TEST_F(EnemyRunnerTest, CheckAngleSignsAnglesAbove180) {
    // Angles up to and including 180 pass unchanged; above that 360 is taken off, so 190 becomes
    // -170 and 330 becomes -30.
    struct {
        float in, out;
    } cases[] = {{10, 10}, {180, 180}, {190, -170}, {330, -30}, {0, 0}};
    for (auto c : cases) EXPECT_FLOAT_EQ(EnemyMove::CheckAngle(c.in), c.out) << c.in;
}

TEST_F(EnemyRunnerTest, SpeedTierByDistanceAheadDrivesTheBody) {
    struct Case {
        float ahead;
        bool grounded;
        float onGround, noOnGround;
    } cases[] = {
        {49.9f, true, 6, 3.5f}, {50, true, 5, 2.5f},   {99.9f, false, 5, 2.5f},
        {100, true, 5, 1.5f},   {100, false, 5, 1.5f}, {-20, false, 6, 3.5f},  // behind the crowd: near tier
    };
    for (const Case& c : cases) {
        World world;
        Scene s(world);
        EnemyMove* e = s.Runner(c.ahead);
        // Set after the runner has started, so the single frame that follows runs with the chosen
        // ground state.
        e->isOnGroud = c.grounded;
        s.Frames(1);
        EXPECT_FLOAT_EQ(e->speed_onGround, c.onGround) << c.ahead;
        EXPECT_FLOAT_EQ(e->speed_noOnGround, c.noOnGround) << c.ahead;
        Vector3 v = e->rig->velocity();
        float a = c.grounded ? c.onGround : c.noOnGround;
        // The tier value acts as an acceleration on a body at rest: 49.9 ahead on the ground gives
        // 6 * 0.02 = 0.12 after one step.
        EXPECT_NEAR(v.z, a * kDt, 1e-4f) << c.ahead;
        // With gravity off any fall comes from the drive itself: airborne at 100 ahead it is -0.5
        // * 1.5 * 0.02 = -0.015.
        EXPECT_NEAR(v.y, c.grounded ? 0.0f : -0.5f * a * kDt, 1e-4f) << "airborne: a downward half";
    }
}

TEST_F(EnemyRunnerTest, PitchIsHeldWithin25DegreesAndYawRollCleared) {
    struct {
        Vector3 euler;
        float pitch;  // local x after one step
    } cases[] = {{{30, 20, 10}, 25}, {{330, 40, 0}, 335}, {{20, 0, 0}, 20}};
    // Pitch is read as a signed angle before it is limited: 330 means -30, is held at -25 and
    // reads back as 335. A pitch of 20 is within the limit and stays.
    for (auto c : cases) {
        World world;
        Scene s(world);
        // No body, so physics has no part in the rotation.
        EnemyMove* e = s.Runner(30, false);
        e->transform().localEulerAngles(c.euler);
        s.Frames(1);
        Vector3 after = e->transform().localEulerAngles();
        EXPECT_NEAR(after.x, c.pitch, 1e-3f) << c.euler.x;
        // Yaw and roll are checked only where the pitch was limited; the remaining case starts
        // without either.
        if (c.pitch != c.euler.x) {
            EXPECT_NEAR(Quaternion::Angle(e->transform().localRotation(), Quaternion::Euler(c.pitch, 0, 0)),
                        0, 1e-2f);
        }
    }
}

TEST_F(EnemyRunnerTest, GroundLeaveIsDebouncedForThreeTenthsOfASecond) {
    World world;
    Scene s(world);
    EnemyMove* e = s.Runner(30);
    Collision ground = GroundContact(world);
    e->OnCollisionExit(ground);
    s.Frames(14);  // 0.28 s
    EXPECT_TRUE(e->isOnGroud);
    // A new contact during the grace must call off the pending change. The 20 frames after it last
    // 0.4 s, longer than the grace, so a countdown still running would show.
    e->OnCollisionStay(ground);
    s.Frames(20);
    EXPECT_TRUE(e->isOnGroud) << "contact regained within the grace";
    e->OnCollisionExit(ground);
    s.Frames(16);  // 0.32 s
    EXPECT_FALSE(e->isOnGroud);
    // The body has already gained speed in earlier frames, so only the change over one more frame
    // is compared: -0.5 * 3.5 * 0.02 = -0.035, with 3.5 being the near tier's airborne value.
    Vector3 before = e->rig->velocity();
    s.Frames(1);
    EXPECT_NEAR(e->rig->velocity().y - before.y, -0.5f * 3.5f * kDt, 1e-4f) << "airborne drive";
}

TEST_F(EnemyRunnerTest, ExplosivesEveryThirtyUnitsWhileTargetedOnly) {
    struct Case {
        float speed;
        bool target;
        float seconds;  // of ground contact
        int drops;
    } cases[] = {
        {10, true, 2.9f, 0}, {10, true, 3.1f, 1}, {10, true, 9.1f, 3},  // about 3 s apart at 10 u/s
        {30, true, 3.1f, 3},                                            // one a second at 30 u/s
        {0, true, 10, 0},                                               // standing still: none
        {-10, true, 10, 0},                                             // pushed backwards: none
        {10, false, 10, 0},                                             // not the target: none
    };
    for (const Case& c : cases) {
        World world;
        Scene s(world);
        EnemyMove* e = s.Runner(30);
        GameObject* boomTemplate = world.CreateTemplateObject("Boom");
        boomTemplate->AddComponent<Boom>();
        e->BoomPrefab = boomTemplate;
        // Set by hand because no frame runs in this test, so the crowd does not pick a target.
        if (c.target) s.pm->minEnemy = e;
        Collision ground = GroundContact(world);
        e->rig->velocity({0, 0, c.speed});
        // Adding 0.5 rounds to the nearest step; plain truncation could lose one when the division
        // lands just below a whole number.
        int steps = static_cast<int>(c.seconds / kDt + 0.5f);
        // Calls the contact handler alone, so the drive does not alter the velocity and the runner
        // keeps the speed under test.
        for (int i = 0; i < steps; ++i) e->OnCollisionStay(ground);
        // The template is not among the objects found, as the cases with 0 drops rely on.
        EXPECT_EQ(world.FindObjectsOfType<Boom>().size(), static_cast<size_t>(c.drops))
            << c.speed << " u/s over " << c.seconds << " s, target " << c.target;
    }
}

TEST_F(EnemyRunnerTest, TimeSavedWhileUntargetedDropsAtTheFirstTargetedGroundStep) {
    World world;
    Scene s(world);
    EnemyMove* e = s.Runner(30);
    GameObject* boomTemplate = world.CreateTemplateObject("Boom");
    boomTemplate->AddComponent<Boom>();
    e->BoomPrefab = boomTemplate;
    // Off the centre line, so a drop at the origin or at the crowd's x would be noticed.
    e->transform().position({1, 0, 30});
    Collision ground = GroundContact(world);
    e->rig->velocity({0, 0, 10});
    // 250 steps are 5 s, more than the 3 s interval at 10 per second, yet nothing may drop while
    // the runner is not the target.
    for (int i = 0; i < 250; ++i) e->OnCollisionStay(ground);
    EXPECT_TRUE(world.FindObjectsOfType<Boom>().empty());
    s.pm->minEnemy = e;
    e->OnCollisionStay(ground);
    auto booms = world.FindObjectsOfType<Boom>();
    // The saved 5 s give one explosive, not several.
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_EQ(booms[0]->transform().position(), Vector3(1, 0, 30)) << "dropped where the runner is";
    // Back to zero, so the time beyond the interval is dropped and the next wait is a full one.
    EXPECT_FLOAT_EQ(e->timer_boomCreat, 0);
}

TEST_F(EnemyRunnerTest, OutlineFollowsTargetingAndEscapePastTheEndRetires) {
    World world;
    Scene s(world);
    GameObject* gmObject = world.CreateGameObject("GameManager");
    auto* gm = gmObject->AddComponent<GameManager>();
    GameObject* end = world.CreateGameObject("End");
    end->transform().position({0, 0, 100});
    gm->endTra = &end->transform();
    // Neither runner has a body, so both hold the distances given and the nearer one at 20 must be
    // the target.
    EnemyMove* near = s.Runner(20, false);
    EnemyMove* far = s.Runner(40, false);
    s.Frames(2);
    EXPECT_EQ(s.pm->minEnemy.get(), near);
    EXPECT_TRUE(near->GetComponent<Outline>()->enabled());
    EXPECT_FALSE(far->GetComponent<Outline>()->enabled());

    // The comparison is strict: exactly 100 still counts as running and 100.01 has escaped.
    far->transform().position({0, 0, 100});
    s.Frames(1);
    EXPECT_TRUE(far->gameObject()->activeSelf()) << "at the end marker is not past it";
    EXPECT_FALSE(far->escaped);
    far->transform().position({0, 0, 100.01f});
    s.Frames(1);
    EXPECT_FALSE(far->gameObject()->activeSelf());
    EXPECT_TRUE(far->escaped);
    EXPECT_FALSE(near->escaped);
    // Retiring switches the object off without taking it out of the crowd's list, so readers of
    // that list must expect inactive runners.
    EXPECT_EQ(s.pm->enemies.size(), 2u) << "an escaped runner stays listed";
}

TEST_F(EnemyRunnerTest, BeHitFreezesAndHandsTheRunnerToTheFinale) {
    World world;
    Scene s(world);
    EnemyMove* e = s.Runner(5);
    GameObject* cuffModel = world.CreateGameObject("ShouKao", &e->transform());
    cuffModel->AddComponent<ShouKao>();
    // Hidden until the catch, which is what must switch it on.
    cuffModel->SetActive(false);
    auto* look = e->gameObject()->AddComponent<Enemy>();
    look->shouKao = &cuffModel->transform();
    world.RunPendingStarts();
    // Gives the crowd time to pick the runner and switch its outline on, so that the catch has a
    // highlight to remove.
    s.Frames(3);
    ASSERT_EQ(s.pm->minEnemy.get(), e);
    ASSERT_TRUE(e->GetComponent<Outline>()->enabled());

    // Speed and tilt are set so that there is something to stop and straighten.
    e->rig->velocity({0, 0, 20});
    e->transform().eulerAngles({10, 30, 0});
    // A separate Ref, so the body's destruction can be seen whatever becomes of the runner's own
    // rig field.
    Ref<Rigidbody> body = e->rig;
    e->BeHit();
    e->BeHit();  // a second report changes nothing
    EXPECT_TRUE(e->isEnd);
    EXPECT_FALSE(e->enabled());
    EXPECT_FALSE(e->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(e->GetComponent<Outline>()->enabled()) << "caught while highlighted ends unhighlighted";
    EXPECT_TRUE(e->GetComponent<Animator>()->IsTriggerSet("isBeHit"));
    EXPECT_TRUE(cuffModel->activeSelf());
    EXPECT_NEAR(Quaternion::Angle(e->transform().rotation(), Quaternion::identity()), 0, 1e-3f);
    // One entry after two calls: the second report must not hand the runner over again.
    ASSERT_EQ(s.finale->enemies.size(), 1u);
    EXPECT_EQ(s.finale->enemies[0].get(), &e->transform());

    s.Frames(5);
    EXPECT_FALSE(body) << "the body is destroyed";
    Vector3 p = e->transform().position();
    // The crowd stands at z = 0, so one unit behind it is -1. The runner was at 5 and moving
    // forward, so this place comes from the finale and not from its own motion.
    EXPECT_NEAR(p.z, -1, 1e-4f) << "the finale trails it one unit behind the crowd";
    EXPECT_NEAR(p.y, 0, 1e-4f) << "nothing pulls a prisoner down";
}
