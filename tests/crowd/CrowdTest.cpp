// The crowd controller: motion step per kind, ground grace, landings, gates, target choice,
// animator step, kind / shield / hit points, and the formation grid.
#include <gtest/gtest.h>

#include "audio/AudioGameTypes.h"
#include "audio/AudioManager.h"
#include "crowd/Player.h"
#include "crowd/PlayersGroupPoint.h"
#include "crowd/PlayersMove.h"
#include "enemies/EnemyMove.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/io/Resources.h"
#include "engine/render/Animator.h"
#include "engine/render/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/Door.h"
#include "game/UpOrDownGround.h"
#include "tween/TweenScale.h"
#include "support/CrowdSuite.h"

using namespace engine;
using namespace cuff;

namespace {

// Tests set the controller's state by writing its public fields or by calling its collision and
// trigger handlers directly, then run whole frames and compare speeds, angles and flags. Crowd
// builds the controller with its vehicle bodies and pips, and Marker builds the trigger boxes that
// become gates. Expected speeds are written as a rate per second times kDt, so they hold only
// while one frame of kDt carries out one motion step. A Crowd has to exist before Marker is
// called, because its constructor names the layers that Marker looks up.
constexpr float kDt = 0.02f;

// A crowd root with a body (no gravity unless asked), the five vehicle bodies and four pips.
struct Crowd {
    World& world;
    GameObject* root;
    PlayersMove* pm;
    Rigidbody* rb;
    std::vector<GameObject*> bodies;

    // The bodies, slots and pips are put in place inside the batch and RunPendingStarts comes
    // last, so the controller's Start sees them filled. A part added after construction misses
    // that Start.
    explicit Crowd(World& w, bool gravity = false) : world(w) {
        // The collision tests write layer 8 as a plain number while Marker goes by name, so these
        // indices and names have to stay in step.
        world.layers().SetName(8, "Ground");
        world.layers().SetName(9, "GroundUpOrDown");
        world.layers().SetName(10, "Door");
        world.BeginBatch();
        root = world.CreateGameObject("Crowd");
        rb = root->AddComponent<Rigidbody>();
        rb->useGravity(gravity);
        root->AddComponent<BoxCollider>();
        pm = root->AddComponent<PlayersMove>();
        const char* names[] = {"Normal", "Motor", "Car", "Air", "Rocket"};
        // Runs parallel to names: entry i is the slot that receives body i. Tests rely on the same
        // order in bodies, where 1 is Motor, 2 is Car and 3 is Air.
        Ref<Transform>* slots[] = {&pm->Normal, &pm->Motor, &pm->Car, &pm->Air, &pm->Rocket};
        for (int i = 0; i < 5; ++i) {
            GameObject* b = world.CreateGameObject(names[i], &root->transform());
            b->AddComponent<Animator>();
            // Only Normal starts active, which is why a new crowd has a single entry in anis.
            b->SetActive(i == 0);
            *slots[i] = &b->transform();
            bodies.push_back(b);
        }
        // Tests read pips 2 and 3 by index, so fewer than four would break them.
        for (int i = 0; i < 4; ++i) {
            GameObject* pip = world.CreateGameObject("pip", &root->transform());
            pip->AddComponent<TweenScale>();
            pm->bloods.emplace_back(&pip->transform());
        }
        world.EndBatch();
        world.RunPendingStarts();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }
};

// The caller adds the Door to the returned object before the next frame, so the kind is set by the
// time the crowd touches the box.
GameObject* Marker(World& w, const char* layer, Vector3 at) {
    GameObject* g = w.CreateGameObject(layer);
    g->layer(w.layers().NameToLayer(layer));
    g->transform().position(at);
    auto* box = g->AddComponent<BoxCollider>();
    box->isTrigger(true);
    box->size({4, 4, 1});
    return g;
}

class CrowdTest : public test::CrowdSuite {};

}  // namespace

TEST_F(CrowdTest, CheckAngleMapsToSignedRange) {
    // Values up to and including 180 stay as they are and larger ones lose 360: 345 becomes -15,
    // while 180.5 becomes -179.5.
    struct {
        float in, out;
    } cases[] = {{0, 0}, {15, 15}, {180, 180}, {180.5f, -179.5f}, {345, -15}, {359, -1}};
    for (auto c : cases) EXPECT_FLOAT_EQ(PlayersMove::CheckAngle(c.in), c.out) << c.in;
}

// The cap is applied before the push of the same step, so a capped case ends slightly above the
// cap: Motor at 50.5 is set to 50, then gains (3 + 3) * 0.02 = 0.12 and ends at 50.12.
TEST_F(CrowdTest, HoldOnTheGroundPerKindWithTheirCaps) {
    struct Case {
        PlayerMoveKind kind;
        float startSpeed;  // forward speed before the step
        float expected;    // forward speed after one held step on the ground
    } cases[] = {
        {PlayerMoveKind::Normal, 0, (3 + 2) * kDt},
        {PlayerMoveKind::Normal, 30.5f, 40 + (3 + 2) * kDt},  // above 30 the cap writes 40
        {PlayerMoveKind::Normal, 29.9f, 29.9f + (3 + 2) * kDt},
        {PlayerMoveKind::Motor, 50.5f, 50 + (3 + 3) * kDt},
        {PlayerMoveKind::Car, 61, 60 + (3 + 3) * kDt},
        {PlayerMoveKind::Air, 100, 100 + (3 + 5) * kDt},  // no cap
        {PlayerMoveKind::Rocket, 0, (3 + 7) * kDt},
    };
    for (const Case& c : cases) {
        World world;
        Crowd crowd(world);
        crowd.pm->Kind(c.kind);
        crowd.rb->velocity({2, 0, c.startSpeed});
        Input::SetPointer(true);
        crowd.Steps(1);
        EXPECT_NEAR(crowd.rb->velocity().z, c.expected, 1e-3f) << static_cast<int>(c.kind) << " from " << c.startSpeed;
        // Each case starts with 2 units of sideways speed. Where the cap applies it replaces that
        // too, so x has to read 0; for the other cases x is not checked.
        if (MotionOf(c.kind).capped && c.startSpeed > MotionOf(c.kind).capThreshold) {
            EXPECT_NEAR(crowd.rb->velocity().x, 0, 1e-4f) << "the cap drops the sideways speed";
        }
    }
}

TEST_F(CrowdTest, AirborneHoldTiltsAndDivesReleaseGlides) {
    World world;
    Crowd crowd(world);
    crowd.pm->Kind(PlayerMoveKind::Car);
    // Written directly instead of through a collision exit, so the very first step is already
    // airborne with no grace to wait out.
    crowd.pm->isOnGroud = false;
    Input::SetPointer(true);
    crowd.Steps(1);
    // Dive: (0, -30, 3) per second, no ground push, no cap.
    EXPECT_NEAR(crowd.rb->velocity().y, -30 * kDt, 1e-3f);
    EXPECT_NEAR(crowd.rb->velocity().z, 3 * kDt, 1e-3f);
    // The root turns at 10 degrees a second and the car at 60, so one step gives 0.2 and 1.2
    // degrees.
    EXPECT_NEAR(crowd.root->transform().localEulerAngles().x, 10 * kDt, 1e-3f);
    Transform* car = crowd.pm->Car.get();
    EXPECT_NEAR(car->localEulerAngles().x, 60 * kDt, 1e-2f);
    // Members tilt until above the kind's limit (40 for a car); the root stops at 15.
    crowd.Steps(200);
    // The limit is applied at the start of a step, before that step's dive adds 10 degrees a second.
    EXPECT_LE(PlayersMove::CheckAngle(crowd.root->transform().localEulerAngles().x), 15 + 10 * kDt + 0.01f);
    // The car gains 1.2 degrees a step while it is not above 40: step 33 reaches 39.6, step 34
    // reaches 40.8 and the tilt stops there. Without the limit, 201 steps would turn it by about
    // 241 degrees.
    float tilt = car->localEulerAngles().x;
    EXPECT_GT(tilt, 40);
    EXPECT_LT(tilt, 40 + 60 * kDt + 0.01f);

    Input::SetPointer(false);
    // The long dive has built up speed, so only the difference across one released step shows the
    // glide: 4 * 0.02 = 0.08.
    Vector3 before = crowd.rb->velocity();
    crowd.Steps(1);
    EXPECT_NEAR(crowd.rb->velocity().z - before.z, 4 * kDt, 1e-3f) << "car glide";
    EXPECT_NEAR(car->localEulerAngles().x, tilt, 1e-3f) << "members keep their tilt";
}

TEST_F(CrowdTest, TargetPullAndBrakeAndTieBreak) {
    World world;
    Crowd crowd(world);
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = world.CreateGameObject("B");
    // The same z for both makes a tie that only the order of entries can settle.
    a->transform().position({0, 0, -10});
    b->transform().position({0, 0, -10});
    auto* ea = a->AddComponent<EnemyMove>();
    b->AddComponent<EnemyMove>();
    crowd.Steps(1);  // enemies sign up in their Start; the target is chosen in Update
    EXPECT_EQ(crowd.pm->enemies.size(), 2u);
    EXPECT_EQ(crowd.pm->minEnemy.get(), ea) << "equal z: the first entry wins";
    // Clears the speed gained in the first step, so the check below measures one step alone: (3 -
    // 0.1) * 0.02 = 0.058.
    crowd.rb->velocity({0, 0, 0});
    crowd.Steps(1);
    // Released on the ground: push 3, brake (-10 - 0) / 100.
    EXPECT_NEAR(crowd.rb->velocity().z, (3 - 0.1f) * kDt, 1e-3f);
}

TEST_F(CrowdTest, GatesSwitchKindWithCooldownAndAreConsumed) {
    World world;
    Crowd crowd(world);
    crowd.root->layer(0);
    GameObject* g1 = Marker(world, "Door", {0, 0, 0});
    g1->AddComponent<Door>()->kind = PlayerMoveKind::Motor;
    GameObject* g2 = Marker(world, "Door", {0, 0, 0.5f});
    g2->AddComponent<Door>()->kind = PlayerMoveKind::Car;
    // These handles turn false once their object is destroyed, so they can still be asked about a
    // consumed gate, where the raw pointers could not.
    Ref<GameObject> r1 = g1, r2 = g2;
    crowd.Steps(1);
    EXPECT_EQ(crowd.pm->Kind(), PlayerMoveKind::Motor) << "only the first of two gates in 0.1 s";
    EXPECT_FALSE(r1);
    EXPECT_TRUE(r2) << "the ignored gate stays";
    EXPECT_EQ(crowd.pm->HuDun(), 1);
    EXPECT_TRUE(crowd.bodies[1]->activeSelf());
    EXPECT_FALSE(crowd.bodies[0]->activeSelf());

    // After the run ends, gates do nothing and stay.
    crowd.Steps(10);
    // The ten frames before this last 0.2 s, longer than the 0.1 s cooldown, so a gate ignored
    // from here on is ignored because of isEnd.
    crowd.pm->isEnd = true;
    GameObject* g3 = Marker(world, "Door", {0, 0, 0});
    g3->AddComponent<Door>()->kind = PlayerMoveKind::Air;
    Ref<GameObject> r3 = g3;
    crowd.Steps(2);
    EXPECT_TRUE(r3);
}

TEST_F(CrowdTest, LandingsChangeSpeedOnceEveryTwoSecondsPerSlopeState) {
    ScopedLogCapture log;
    World world;
    Crowd crowd(world);
    // Built by hand with only the object filled in; its layer 8 is what marks the contact as
    // ground.
    Collision ground;
    GameObject* floor = world.CreateGameObject("Floor");
    floor->layer(8);
    ground.gameObject = floor;
    crowd.rb->velocity({0, 0, 10});
    crowd.pm->OnCollisionEnter(ground);
    EXPECT_NEAR(crowd.rb->velocity().z, 12, 1e-4f) << "down-slope landing speeds up by 1.2";
    crowd.pm->OnCollisionEnter(ground);
    EXPECT_NEAR(crowd.rb->velocity().z, 12, 1e-4f) << "cooldown";
    crowd.pm->groundState = GroundUpOrDown::UpGround;
    for (int i = 0; i < 101; ++i) world.Frame(kDt);  // a little over 2 s of frame time
    // The 101 frames changed the speed, so it is set again to give a round result: 15 / 1.5 = 10.
    crowd.rb->velocity({0, 0, 15});
    crowd.pm->OnCollisionEnter(ground);
    EXPECT_NEAR(crowd.rb->velocity().z, 10, 1e-4f) << "up-slope landing divides by 1.5";
    // The texts mean "speed up" and "slow down". Three landings give one line each, so the landing
    // inside the cooldown logs nothing either.
    EXPECT_EQ(log.sink().Count("加速"), 1u);
    EXPECT_EQ(log.sink().Count("减速"), 1u);
}

TEST_F(CrowdTest, GroundGraceOfATenthOfASecond) {
    World world;
    Crowd crowd(world);
    Collision ground;
    GameObject* floor = world.CreateGameObject("Floor");
    floor->layer(8);
    ground.gameObject = floor;
    crowd.pm->OnCollisionExit(ground);
    crowd.Steps(3);  // 0.06 s
    // Contact at 0.06 s cancels the pending loss of ground. Were it not cancelled, the next ten
    // frames (0.2 s) would outlast the 0.1 s grace and clear the flag.
    crowd.pm->OnCollisionStay(ground);
    crowd.Steps(10);
    EXPECT_TRUE(crowd.pm->isOnGroud) << "contact regained within the grace";
    crowd.pm->OnCollisionExit(ground);
    // Six frames pass the limit clearly; five would land right on 0.1 s, where rounding decides.
    crowd.Steps(6);  // 0.12 s
    EXPECT_FALSE(crowd.pm->isOnGroud);
}

TEST_F(CrowdTest, KindShieldAndHitPointSequences) {
    World world;
    Crowd crowd(world);
    PlayersMove& pm = *crowd.pm;
    // Motor comes first because it grants the shield. Air reached straight from foot has none, so
    // the 1 seen after the second change was carried over.
    pm.Kind(PlayerMoveKind::Motor);
    pm.Kind(PlayerMoveKind::Air);
    EXPECT_EQ(pm.HuDun(), 1) << "aircraft keeps the shield";
    // A hit is expressed by writing a value one below the current one. The first costs the vehicle
    // and leaves 0; the second finds the crowd on foot and goes through to -1.
    pm.Hp(pm.Hp() - 1);
    EXPECT_EQ(pm.Kind(), PlayerMoveKind::Normal) << "a shielded hit drops to foot";
    EXPECT_EQ(pm.Hp(), 0);
    pm.Hp(pm.Hp() - 1);
    EXPECT_EQ(pm.Hp(), -1);
    EXPECT_EQ(pm.Kind(), PlayerMoveKind::Normal);
    // The counter is compared with its earlier value, which shows that repeating a kind is dropped
    // before any switching work is done.
    int changes = pm.kindChanges;
    pm.Kind(PlayerMoveKind::Normal);
    EXPECT_EQ(pm.kindChanges, changes) << "same kind: nothing at all";
    // Adds up the flags, so a body left on by any of the switches would make the sum 2 or more.
    int active = 0;
    for (GameObject* b : crowd.bodies) active += b->activeSelf();
    EXPECT_EQ(active, 1);
}

TEST_F(CrowdTest, AnimatorStepFollowsSpeedUntilAboveTwoAndAHalfThenSwitchesTrails) {
    World world;
    Crowd crowd(world);
    auto* trail = crowd.root->AddComponent<TrailRenderer>();
    Animator* ani = crowd.pm->anis.at(0).get();
    crowd.rb->velocity({0, 0, 20});
    crowd.Steps(1);
    // A speed of 20 gives about 2.0; the margin takes in the small push the same frame adds.
    EXPECT_NEAR(ani->speed, 2.0f, 0.05f);
    EXPECT_FALSE(trail->enabled());
    crowd.rb->velocity({0, 0, 30});
    crowd.Steps(1);
    EXPECT_GT(ani->speed, 2.5f);
    // At this point the animator speed is already above 2.5, so leaving the ground is the
    // condition still needed for the trail.
    crowd.pm->isOnGroud = false;
    crowd.Steps(1);
    EXPECT_TRUE(trail->enabled()) << "above 2.5 the trail shows while airborne";
    EXPECT_FALSE(ani->GetBool("isOnGround"));
}

TEST_F(CrowdTest, AddPlayerRegistersActiveAnimatorsOnly) {
    World world;
    Crowd crowd(world);
    // Inactive bodies count as members as well; they just add no animator yet.
    EXPECT_EQ(crowd.pm->currentPlayerNum.size(), 5u);
    EXPECT_EQ(crowd.pm->anis.size(), 1u) << "only the active Normal body brings its animator";
    // The rig never adds a Player, so finding one on the inactive Air body shows that the
    // controller put it there.
    EXPECT_NE(crowd.bodies[3]->GetComponent<Player>(), nullptr);
}

TEST_F(CrowdTest, FormationGridSizesAndUniqueHandOut) {
    struct {
        int number;
        size_t places;
    } cases[] = {{100, 100}, {50, 42}, {4, 4}, {1, 0}};
    for (auto c : cases) {
        World world;
        auto* g = world.CreateGameObject("G")->AddComponent<PlayersGroupPoint>();
        // The grid is built in Start, so the number has to be set before the pending starts run.
        // The places can be fewer than the number asked for: 50 gives 42, and 1 gives none.
        g->CharacterNumber = c.number;
        world.RunPendingStarts();
        EXPECT_EQ(g->points.size(), c.places) << c.number;
        for (const Vector3& p : g->points) EXPECT_LT(p.z, 0) << "all places lie behind";
    }
    World world;
    auto* g = world.CreateGameObject("G")->AddComponent<PlayersGroupPoint>();
    g->CharacterNumber = 4;
    world.RunPendingStarts();
    std::vector<Vector3> taken;
    // Seven requests against four places, so the last three have to come from the overflow and
    // still differ from every earlier one.
    for (int i = 0; i < 7; ++i) {
        Vector3 p = g->GetPoint();
        for (const Vector3& q : taken) EXPECT_FALSE(p == q) << "places are handed out once, overflow included";
        taken.push_back(p);
    }
}

TEST_F(CrowdTest, EachGateKindGivesItsShieldFromFoot) {
    struct Case {
        PlayerMoveKind kind;
        int shield;
        bool carEffect;
    };
    const Case cases[] = {
        {PlayerMoveKind::Motor, 1, false},
        {PlayerMoveKind::Car, 1, true},
        {PlayerMoveKind::Air, 0, false},
        {PlayerMoveKind::Rocket, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        World world;
        Crowd crowd(world);
        crowd.root->layer(0);
        // The car's shield effect is the last child of its body.
        GameObject* fx = world.CreateGameObject("ShieldFx", &crowd.bodies[2]->transform());
        auto* effect = fx->AddComponent<ParticleSystem>();
        // Without this the effect could start by itself, and isPlaying would no longer show that
        // the gate started it.
        effect->playOnAwake = false;
        GameObject* gate = Marker(world, "Door", {0, 0, 0});
        gate->AddComponent<Door>()->kind = c.kind;
        crowd.Steps(1);
        EXPECT_EQ(crowd.pm->Kind(), c.kind);
        EXPECT_EQ(crowd.pm->HuDun(), c.shield);
        // Pip 2 stands for the shield and has to match it in each case, while pip 3 stays off.
        EXPECT_EQ(crowd.pm->bloods[2]->gameObject()->GetComponent<TweenScale>()->State(), c.shield == 1);
        EXPECT_FALSE(crowd.pm->bloods[3]->gameObject()->GetComponent<TweenScale>()->State());
        EXPECT_EQ(effect->isPlaying(), c.carEffect);
    }
}

TEST_F(CrowdTest, GatesAreIgnoredForATenthOfASecondOfFrameTimeAfterOne) {
    World world;
    Crowd crowd(world);
    // Each gate is far from the crowd, so physics cannot trigger it and the test alone decides the
    // moment of contact.
    auto gate = [&](PlayerMoveKind kind) {
        GameObject* g = Marker(world, "Door", {0, 0, 50});  // out of reach: touched by hand below
        g->AddComponent<Door>()->kind = kind;
        return g;
    };
    crowd.pm->OnTriggerEnter(*gate(PlayerMoveKind::Motor)->GetComponent<BoxCollider>());
    ASSERT_EQ(crowd.pm->Kind(), PlayerMoveKind::Motor);
    // Frames of 0.03 s step over the limit without touching it: three make 0.09 s and four make
    // 0.12 s.
    const float dt = 0.03f;
    for (int i = 0; i < 3; ++i) world.Frame(dt);  // 0.09 s: still cooling down
    GameObject* early = gate(PlayerMoveKind::Car);
    crowd.pm->OnTriggerEnter(*early->GetComponent<BoxCollider>());
    EXPECT_EQ(crowd.pm->Kind(), PlayerMoveKind::Motor);
    world.Frame(dt);  // 0.12 s: over
    // The same gate is used again, which works because an ignored gate is not consumed.
    crowd.pm->OnTriggerEnter(*early->GetComponent<BoxCollider>());
    EXPECT_EQ(crowd.pm->Kind(), PlayerMoveKind::Car) << "a gate just after 0.1 s switches again";
}

TEST_F(CrowdTest, ATouchDownSoundsALandingAndAGroundSeamDoesNot) {
    // The types are registered before the landing sound is loaded below.
    RegisterAudioTypes();
    RegisterAudioGameTypes();
    World world;
    Crowd crowd(world);
    crowd.pm->audioLanding = Resources::Load<AudioData>("audio/data/landing");
    ASSERT_TRUE(crowd.pm->audioLanding);
    Collision ground;
    GameObject* floor = world.CreateGameObject("Floor");
    floor->layer(8);
    ground.gameObject = floor;
    auto landings = [] {
        // The audio service may not exist until something plays, so a missing instance counts as
        // no landings.
        AudioManager* audio = AudioManager::instance.get();
        return audio ? audio->plays["audio/data/landing"] : 0;
    };
    // No exit came before this, so the crowd is still grounded and the contact is only a seam.
    crowd.pm->OnCollisionEnter(ground);  // the next piece of track while running on the ground
    EXPECT_EQ(landings(), 0);
    crowd.pm->OnCollisionExit(ground);
    crowd.Steps(3);  // 0.06 s: a hop shorter than the grace does not count as airborne
    crowd.pm->OnCollisionEnter(ground);
    // Cancels the exit still pending from the hop, so the next exit starts its own grace.
    crowd.pm->OnCollisionStay(ground);
    EXPECT_EQ(landings(), 0);
    crowd.pm->OnCollisionExit(ground);
    crowd.Steps(10);  // airborne
    crowd.pm->OnCollisionEnter(ground);
    EXPECT_EQ(landings(), 1);
}
