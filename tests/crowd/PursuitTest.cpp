// Pursuit: the throw check (15 units along z, live targets only), the handcuff's homing flight,
// the catch (rope end back at rest, effect, BeHit, removal), target changes and kind changes
// during a flight, and flights that are called off.
#include <gtest/gtest.h>

#include "crowd/PlayersMove.h"
#include "enemies/EnemyMove.h"
#include "enemies/ShouKao.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleAttachment.h"
#include "engine/render/Rope.h"
#include "track/ArrestAndRopeCon.h"
#include "support/CrowdSuite.h"

using namespace engine;
using namespace cuff;

namespace {

// Tests place runners in front of a standing crowd and let frames drive PlayersMove through
// choosing a target, throwing, homing and catching or calling off. The flight's state is read from
// three places: isFirst_CatchUp, currentShouKao, and the parent of the rope's free end, which
// moves from its resting place to the handcuff and back. Pursuit builds one rope kit per vehicle
// kind, so a test can tell which kit a throw used. Runners have to be added after the rig is
// built, since they join the controller's list in their Start.
constexpr float kDt = 0.02f;

// Rope, rope end, resting place and hand of one vehicle kind.
struct Kit {
    Rope* rope;
    // Its parent tells the state: rest while idle, the handcuff during a flight.
    Transform* end;
    Transform* rest;
    Transform* hand;
};

// A crowd that stands still at the origin (no body), with the finale beside it and a rope kit for
// on foot, motorbike and car.
struct Pursuit {
    World& world;
    GameObject* root;
    PlayersMove* pm;
    ArrestAndRopeCon* finale;
    Kit kits[3];
    GameObject* fxTemplate;

    // All slots are filled inside the batch and the starts run after it, so the controller starts
    // with complete kits.
    explicit Pursuit(World& w) : world(w) {
        world.BeginBatch();
        root = world.CreateGameObject("Crowd");
        pm = root->AddComponent<PlayersMove>();
        finale = root->AddComponent<ArrestAndRopeCon>();
        const char* names[] = {"Run", "Motor", "Car"};
        // These arrays share one index with names and kits: 0 is on foot, 1 the motorbike and 2
        // the car.
        Ref<GameObject>* ropes[] = {&pm->RunRope, &pm->MotorRope, &pm->CarRope};
        Ref<Transform>* ends[] = {&pm->RunRopeEnd, &pm->MotorRopeEnd, &pm->CarRopeEnd};
        Ref<Transform>* hands[] = {&pm->handTraRun, &pm->handTraMotor, &pm->handTraCar};
        Ref<Transform>* bodies[] = {&pm->Normal, &pm->Motor, &pm->Car};
        for (int k = 0; k < 3; ++k) {
            GameObject* body = world.CreateGameObject(names[k], &root->transform());
            body->AddComponent<Animator>();
            body->SetActive(k == 0);
            *bodies[k] = &body->transform();
            GameObject* rest = world.CreateGameObject(std::string(names[k]) + "Rest", &root->transform());
            rest->transform().localPosition({0.5f * k, 1, -0.5f});
            // Created under rest with no offset, which is the state a finished flight has to
            // restore: parent rest, local position zero.
            GameObject* end = world.CreateGameObject(std::string(names[k]) + "RopeEnd", &rest->transform());
            GameObject* ropeObject =
                world.CreateGameObject(std::string(names[k]) + "Rope", &root->transform());
            auto* rope = ropeObject->AddComponent<Rope>();
            rope->freeEnd = &end->transform();
            // Off from the beginning, so an enabled rope means that a throw switched it on.
            rope->enabled(false);
            ropeObject->AddComponent<ParticleAttachment>()->target = &rest->transform();
            GameObject* hand = world.CreateGameObject(std::string(names[k]) + "Hand", &root->transform());
            // The hands sit at x 0.3, 0.6 and 0.9, so the handcuff's starting position shows whose
            // hand threw it.
            hand->transform().localPosition({0.3f * (k + 1), 0, 0});
            *ropes[k] = ropeObject;
            *ends[k] = &end->transform();
            *hands[k] = &hand->transform();
            kits[k] = {rope, &end->transform(), &rest->transform(), &hand->transform()};
        }
        // Made as a template from which the throws take copies; CopiesOf counts those copies among
        // the root objects.
        GameObject* cuff = world.CreateTemplateObject("ShouKao");
        cuff->AddComponent<ShouKao>();
        pm->shouKaoPrefab = cuff;
        fxTemplate = world.CreateTemplateObject("fx_shouKao");
        world.EndBatch();
        world.RunPendingStarts();
        pm->fx_shouKao = fxTemplate;  // after Start, so its warm-up copy is not counted below
    }
    // A runner at `at`; with a body (no gravity) moving at `speed` along z when asked.
    EnemyMove* Runner(Vector3 at, bool body = false, float speed = 0) {
        GameObject* g = world.CreateGameObject("Runner");
        g->transform().position(at);
        if (body) {
            auto* rb = g->AddComponent<Rigidbody>();
            rb->useGravity(false);
            rb->velocity({0, 0, speed});
        }
        auto* e = g->AddComponent<EnemyMove>();
        // Start runs here, so the runner is already listed when the next frame looks for a target.
        world.RunPendingStarts();
        return e;
    }
    // The flag is inverted: it turns false at the throw and true again when the flight ends,
    // whether by a catch or by being called off.
    bool Flying() const { return !pm->isFirst_CatchUp; }
    // Null when nothing is in flight, so callers check Flying first.
    Transform* Cuff() const { return pm->currentShouKao ? &pm->currentShouKao->transform() : nullptr; }
    // Frames until the flight ends; -1 if it lasts longer than maxFrames.
    int FramesToCatch(int maxFrames = 300) {
        // Counts the frame in which the flight ends, so the smallest result is 1. Calling off ends
        // a flight too, so callers check isEnd or the rope for the outcome.
        for (int i = 1; i <= maxFrames; ++i) {
            world.Frame(kDt);
            if (!Flying()) return i;
        }
        return -1;
    }
    int CopiesOf(const char* name) const {
        // Objects already marked for destruction are left out, because they can still be listed in
        // the frame that removes them.
        int n = 0;
        for (GameObject* g : world.RootObjects()) n += g->name() == name && !g->isDestroying();
        return n;
    }
};

class PursuitTest : public test::CrowdSuite {};

}  // namespace

TEST_F(PursuitTest, ThrowsOnlyWithinFifteenUnitsAlongTheTrack) {
    // The limit itself is outside: 15 does not throw and 14.9 does. The runner at (8, 3, 14.9) is
    // about 17.2 away in a straight line, yet it is thrown at because only the 14.9 along z
    // counts.
    struct {
        Vector3 target;
        bool throws;
    } cases[] = {{{0, 0, 15}, false},
                 {{0, 0, 14.9f}, true},
                 {{0, 0, -14.9f}, true},  // behind counts too
                 {{8, 3, 14.9f}, true},   // along z only
                 {{0, 0, 40}, false}};
    for (auto c : cases) {
        World world;
        Pursuit p(world);
        p.Runner(c.target);
        world.Frame(kDt);
        EXPECT_EQ(p.Flying(), c.throws) << c.target.x << "," << c.target.z;
        EXPECT_EQ(p.pm->currentShouKao != nullptr, c.throws);
        EXPECT_EQ(p.pm->anis.at(0)->IsTriggerSet("isThrow"), c.throws);
        EXPECT_EQ(p.kits[0].rope->enabled(), c.throws);
        if (!c.throws) continue;
        Transform* cuff = p.Cuff();
        EXPECT_NE(cuff->gameObject()->GetComponent<ShouKao>(), nullptr);
        // The handcuff is still exactly at the hand, so homing begins in the frame after the
        // throw.
        EXPECT_EQ(cuff->position(), p.kits[0].hand->position()) << "thrown from the hand";
        EXPECT_EQ(p.kits[0].end->parent(), cuff) << "the rope's free end rides on the handcuff";
        EXPECT_EQ(p.kits[0].end->localPosition(), Vector3::zero());
        // The stored distance is the full one, about 17.2 for the sideways case, although the
        // decision to throw used z alone.
        EXPECT_FLOAT_EQ(p.pm->disStarShouKaoWithEnemy, c.target.magnitude());
    }
}

TEST_F(PursuitTest, NoThrowAtASwitchedOffOrEscapedTargetOrNone) {
    for (int variant = 0; variant < 3; ++variant) {
        World world;
        Pursuit p(world);
        if (variant < 2) {
            EnemyMove* e = p.Runner({0, 0, 5});
            // The runner has already joined the list, so turning it off now tests the check at the
            // throw and not the signing up. Variant 2 has no runner at all.
            if (variant == 0) e->enabled(false);
            if (variant == 1) e->gameObject()->SetActive(false);
        }
        for (int i = 0; i < 5; ++i) world.Frame(kDt);
        EXPECT_FALSE(p.Flying()) << variant;
        EXPECT_FALSE(p.kits[0].rope->enabled()) << variant;
    }
}

TEST_F(PursuitTest, HomesAtDistancePerSecondAndCatchesInsideOneUnit) {
    World world;
    Pursuit p(world);
    Vector3 target(3, 0, 9.6f);
    p.Runner(target);
    world.Frame(kDt);  // the throw
    ASSERT_TRUE(p.Flying());
    // The distance is about 10.06, so a step covers about 0.2. From the hand, about 9.97 away, the
    // 45th step is the first to end inside 1 unit, at about 0.92.
    float speed = p.pm->disStarShouKaoWithEnemy;  // a still target: the distance per second
    Vector3 from = p.Cuff()->position();
    for (int k = 1;; ++k) {
        // Worked out before the frame runs, so the test predicts which step catches instead of
        // reading it off afterwards. Plain subtraction works because the target stands still and
        // the flight is straight.
        float remaining = Vector3::Distance(from, target) - speed * kDt;
        world.Frame(kDt);
        if (remaining < 1) {
            EXPECT_FALSE(p.Flying()) << "caught at the first step ending inside 1 unit (" << remaining << ")";
            break;
        }
        ASSERT_TRUE(p.Flying()) << "step " << k << ", " << remaining << " to go";
        Transform* cuff = p.Cuff();
        EXPECT_NEAR(Vector3::Distance(cuff->position(), target), remaining, 1e-3f);
        // A dot product of two unit vectors close to 1 means that they point the same way.
        EXPECT_NEAR(Vector3::Dot(cuff->forward(), (target - cuff->position()).normalized()), 1, 1e-4f)
            << "faces the target";
        from = cuff->position();
        ASSERT_LT(k, 100);
    }
}

TEST_F(PursuitTest, ACatchEndToEnd) {
    World world;
    Pursuit p(world);
    EnemyMove* e = p.Runner({0, 0, 10}, true, 40);
    world.Frame(kDt);
    ASSERT_TRUE(p.Flying());
    // Distance at the throw plus the target's own speed.
    Vector3 before = p.Cuff()->position();
    // Both parts are read before the frame, as the step itself uses them: about 10 from the throw
    // plus 40 from the runner.
    float expected = kDt * (p.pm->disStarShouKaoWithEnemy + e->rig->velocity().magnitude());
    world.Frame(kDt);
    EXPECT_NEAR(Vector3::Distance(before, p.Cuff()->position()), expected, 1e-4f);
    // The runner covers 0.8 in a frame, and the margin of 1.5 leaves room for that in the stored
    // distance.
    EXPECT_NEAR(expected / kDt, 50, 1.5f) << "10 away at 40 u/s: about 50 u/s";

    // The catch reads the velocity the runner had going into that step.
    Vector3 velocityAtCatch;
    // Two frames have already run: the throw and the measured step.
    int frames = 2;
    while (p.Flying()) {
        // Saved anew before each frame, so when the loop ends it holds the velocity from just
        // before the catching step. After the catch the runner's own speed may no longer be the
        // same.
        velocityAtCatch = e->rig->velocity();
        world.Frame(kDt);
        ASSERT_LT(++frames, 200);
    }
    // The runner's 40 cancels out of the 50, leaving about 10 units a second to close a gap of 10.
    EXPECT_NEAR(frames * kDt, 1.0f, 0.15f) << "a target that keeps its speed is reached in about a second";
    EXPECT_TRUE(e->isEnd);
    EXPECT_FALSE(e->enabled());
    EXPECT_TRUE(p.pm->enemies.empty());
    ASSERT_EQ(p.finale->enemies.size(), 1u);
    EXPECT_EQ(p.finale->enemies[0].get(), &e->transform());
    EXPECT_EQ(p.kits[0].end->parent(), p.kits[0].rest) << "the rope end is back at rest";
    EXPECT_EQ(p.kits[0].end->localPosition(), Vector3::zero());
    EXPECT_FALSE(p.kits[0].rope->enabled());
    EXPECT_FALSE(p.pm->isFirst_NoCatch);
    EXPECT_FALSE(p.pm->currentShouKao);
    EXPECT_EQ(p.CopiesOf("ShouKao"), 0) << "the handcuff is gone";
    // One copy means that the catch made it, as the rig assigns the effect only after Start.
    ASSERT_EQ(p.CopiesOf("fx_shouKao"), 1);
    for (GameObject* g : world.RootObjects()) {
        if (g->name() != "fx_shouKao") continue;
        auto* rb = g->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_NEAR((rb->velocity() - velocityAtCatch).magnitude(), 0, 1e-3f) << "flies on with the runner";
    }
}

TEST_F(PursuitTest, TheTargetChangingMidFlightIsTheOneCaught) {
    World world;
    Pursuit p(world);
    EnemyMove* a = p.Runner({0, 0, 10});
    EnemyMove* b = p.Runner({0, 0, 12});
    world.Frame(kDt);
    ASSERT_TRUE(p.Flying());
    ASSERT_EQ(p.pm->minEnemy.get(), a);
    for (int i = 0; i < 5; ++i) world.Frame(kDt);
    // The swap comes after five frames of flight, so the handcuff has to turn to b instead of
    // finishing its course to a.
    a->transform().position({0, 0, 30});  // a slips ahead: b is now the one furthest back
    ASSERT_GT(p.FramesToCatch(), 0);
    EXPECT_TRUE(b->isEnd);
    EXPECT_FALSE(a->isEnd);
    ASSERT_EQ(p.pm->enemies.size(), 1u);
    EXPECT_EQ(p.pm->enemies[0].get(), a);
    // One more frame gives the controller its chance to throw again; a is beyond the 15 units, so
    // nothing leaves the hand.
    world.Frame(kDt);
    EXPECT_FALSE(p.Flying()) << "a, 30 ahead, is out of reach";
}

TEST_F(PursuitTest, EqualDepthsGoInListOrderAndTheNextThrowFollowsAtOnce) {
    World world;
    Pursuit p(world);
    // Equal z with different x, so only the order of joining can decide between the two.
    EnemyMove* first = p.Runner({-1, 0, 10});
    EnemyMove* second = p.Runner({1, 0, 10});
    world.Frame(kDt);
    ASSERT_EQ(p.pm->minEnemy.get(), first);
    // Waits on isEnd and not on Flying, because the next throw happens in the frame of the catch
    // and Flying would never be seen as false.
    while (!first->isEnd) {
        world.Frame(kDt);
        ASSERT_LT(world.time().frameCount, 200);
    }
    EXPECT_FALSE(second->isEnd);
    EXPECT_EQ(p.pm->minEnemy.get(), second);
    EXPECT_TRUE(p.Flying()) << "thrown at the next runner in the frame of the catch";
}

TEST_F(PursuitTest, AGateDuringAFlightKeepsThatRopeUntilTheCatch) {
    World world;
    Pursuit p(world);
    // Set before the first throw, so that throw uses kit 1.
    p.pm->Kind(PlayerMoveKind::Motor);
    p.Runner({0, 0, 8});
    world.Frame(kDt);
    ASSERT_TRUE(p.Flying());
    EXPECT_TRUE(p.kits[1].rope->enabled());
    EXPECT_EQ(p.kits[1].end->parent(), p.Cuff());
    world.Frame(kDt);
    // The kind changes in mid-flight. The flight has to remember the rope it was thrown with;
    // looking it up by the current kind would put away the car's rope and leave the motorbike's
    // out.
    p.pm->Kind(PlayerMoveKind::Car);
    world.Frame(kDt);
    EXPECT_TRUE(p.kits[1].rope->enabled()) << "the motorbike rope stays out";
    EXPECT_FALSE(p.kits[2].rope->enabled());
    ASSERT_GT(p.FramesToCatch(), 0);
    EXPECT_FALSE(p.kits[1].rope->enabled());
    EXPECT_EQ(p.kits[1].end->parent(), p.kits[1].rest);

    // Only a throw made after the catch picks the kit anew, so a second runner is needed to see
    // the car's.
    p.Runner({0, 0, 8});
    world.Frame(kDt);
    ASSERT_TRUE(p.Flying());
    EXPECT_TRUE(p.kits[2].rope->enabled()) << "the next throw uses the car's rope";
    EXPECT_EQ(p.kits[2].end->parent(), p.Cuff());
    EXPECT_EQ(p.Cuff()->position(), p.kits[2].hand->position()) << "and the car's hand";
}

TEST_F(PursuitTest, AFlightIsCalledOffWhenItsTargetEscapes) {
    World world;
    Pursuit p(world);
    EnemyMove* e = p.Runner({0, 0, 12});
    world.Frame(kDt);
    world.Frame(kDt);
    ASSERT_TRUE(p.Flying());
    e->gameObject()->SetActive(false);  // past the end marker
    // The flight gets two frames in which to notice the lost target and clean up.
    world.Frame(kDt);
    world.Frame(kDt);
    EXPECT_FALSE(p.Flying());
    EXPECT_FALSE(e->isEnd) << "an escaped runner is not caught";
    EXPECT_TRUE(p.finale->enemies.empty());
    // An end left under the handcuff would go with it when it is removed, and the next throw would
    // have no rope end to use.
    EXPECT_EQ(p.kits[0].end->parent(), p.kits[0].rest) << "the rope end is taken off the handcuff first";
    EXPECT_FALSE(p.kits[0].rope->enabled());
    EXPECT_EQ(p.CopiesOf("ShouKao"), 0);
}

TEST_F(PursuitTest, AHandcuffInFlightStaysPutOnceTheControllerIsOff) {
    World world;
    Pursuit p(world);
    p.Runner({0, 0, 12});
    world.Frame(kDt);
    world.Frame(kDt);
    ASSERT_TRUE(p.Flying());
    Vector3 at = p.Cuff()->position();
    // Homing is driven by the controller, so turning it off freezes the handcuff. At about 12
    // units a second the 20 frames (0.4 s) would otherwise move it by nearly 5 units.
    p.pm->enabled(false);
    for (int i = 0; i < 20; ++i) world.Frame(kDt);
    EXPECT_EQ(p.Cuff()->position(), at);
}
