// ParticleSystem: counts over time for rates and bursts, playback states, children, clocks,
// simulation space, shapes and repeatability.
#include <gtest/gtest.h>

#include "EffectTestScene.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderable.h"

namespace engine {
namespace {

using test::EffectTestScene;

// Runs particle systems inside a fresh EffectTestScene and compares live counts, playback flags
// and positions with values worked out by hand. AddSystem attaches a system and sets its rate and
// lifetime; the test then adjusts other fields, lets the scene run for some simulated seconds and
// inspects the result. Settings must be in place before the first Run, because that is when time
// starts to pass. Expected counts follow from births (rate times seconds, plus bursts) minus the
// particles whose lifetime has run out.
ParticleSystem* AddSystem(GameObject* go, float rate, float lifetime) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = rate;
    ps->startLifetime = lifetime;
    return ps;
}

// While lifetime exceeds seconds, expected is rate * multiplier * seconds, e.g. 10 * 0.5 * 1 = 5.
// With shorter lives the count levels off near rate * lifetime instead.
struct RateCase {
    const char* name;
    float rate, multiplier, lifetime, seconds;
    bool enabled;
    int expected;
};

// Holds no state of its own: the scene is built in the test body, so cases cannot affect one
// another.
class ParticleRate : public testing::TestWithParam<RateCase> {};

TEST_P(ParticleRate, CountAfterSeconds) {
    const RateCase& c = GetParam();
    EffectTestScene s;
    auto* ps = AddSystem(s.Make("fx"), c.rate, c.lifetime);
    ps->emission.rateOverTimeMultiplier = c.multiplier;
    ps->emission.enabled = c.enabled;
    s.Run(c.seconds);
    EXPECT_EQ(ps->particleCount(), c.expected);
}

// The last argument turns the name field into the test's name. GoogleTest accepts only letters,
// digits and underscores there and needs the names to be unique, so a new case must not use spaces
// or repeat a name.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleRate,
                         testing::Values(RateCase{"TenPerSecondForOneSecond", 10, 1, 5, 1.0f, true, 10},
                                         RateCase{"FortyPerSecondForHalfASecond", 40, 1, 5, 0.5f, true, 20},
                                         // Born every 0.1 s, each lives 0.55 s: six alive at any moment.
                                         RateCase{"ShortLivesCapTheCount", 10, 1, 0.55f, 2.0f, true, 6},
                                         RateCase{"MultiplierScalesTheRate", 10, 0.5f, 5, 1.0f, true, 5},
                                         RateCase{"ZeroMultiplierStopsIt", 10, 0, 5, 1.0f, true, 0},
                                         RateCase{"EmissionOff", 10, 1, 5, 1.0f, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleSystem, BurstsFireAtTheirTimeAndDieAfterTheirLifetime) {
    EffectTestScene s;
    auto* ps = AddSystem(s.Make("fx"), 0, 1.5f);
    ps->looping = false;
    ps->duration = 2;
    ps->emission.bursts = {{0.0f, 30}, {1.0f, 20}};
    struct Check {
        float at;
        int count;
        bool emitting, playing;
    };
    // The burst of 30 lives from 0 to 1.5 s and the burst of 20 from 1 to 2.5 s, so both overlap
    // at 1.2 s. Emission ends with the 2 s duration, but the system still counts as playing until
    // its last particle dies.
    const Check checks[] = {{0.5f, 30, true, true},
                            {1.2f, 50, true, true},
                            {1.6f, 20, true, true},
                            {2.4f, 20, false, true},
                            {2.7f, 0, false, false}};
    float t = 0;
    for (const Check& c : checks) {
        // Run takes an interval, not an absolute time, so only the part since the previous check
        // is simulated: 0.5, 0.7, 0.4, 0.8, then 0.3 s.
        s.Run(c.at - t);
        t = c.at;
        EXPECT_EQ(ps->particleCount(), c.count) << "at " << c.at;
        EXPECT_EQ(ps->isEmitting(), c.emitting) << "at " << c.at;
        EXPECT_EQ(ps->isPlaying(), c.playing) << "at " << c.at;
    }
}

// Looping is not set here, so the test relies on it being on by default. Each burst asks for 100
// but only 40 fit; they are gone at 0.5 s, after their 0.3 s lives.
TEST(ParticleSystem, LoopingRefiresBurstsEachCycleAndCapsAtMaxParticles) {
    EffectTestScene s;
    auto* ps = AddSystem(s.Make("fx"), 0, 0.3f);
    ps->duration = 1;
    ps->maxParticles = 40;
    ps->emission.bursts = {{0.0f, 100}};
    s.Run(0.1f);
    EXPECT_EQ(ps->particleCount(), 40);
    s.Run(0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    s.Run(0.6f);  // 1.1 s: the second cycle's burst
    EXPECT_EQ(ps->particleCount(), 40);
    EXPECT_TRUE(ps->isEmitting());
}

TEST(ParticleSystem, StopLetsParticlesFinishUnlessCleared) {
    for (ParticleStopBehavior behavior :
         {ParticleStopBehavior::StopEmitting, ParticleStopBehavior::StopEmittingAndClear}) {
        SCOPED_TRACE(static_cast<int>(behavior));
        EffectTestScene s;
        auto* ps = AddSystem(s.Make("fx"), 10, 1.0f);
        s.Run(0.5f);
        ASSERT_EQ(ps->particleCount(), 5);
        ps->Stop(true, behavior);
        bool clear = behavior == ParticleStopBehavior::StopEmittingAndClear;
        EXPECT_FALSE(ps->isEmitting());
        EXPECT_EQ(ps->isPlaying(), !clear);
        // At 0.8 s even the oldest particle is younger than its 1 s lifetime, so all five must
        // remain unless they were cleared.
        s.Run(0.3f);
        EXPECT_EQ(ps->particleCount(), clear ? 0 : 5);
        // Now at 1.6 s. The last birth was no later than 0.5 s, so the last death is due by 1.5 s.
        s.Run(0.8f);
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_FALSE(ps->isPlaying());
        // Playing again starts a new run: five births in half a second, with nothing made up for
        // the time spent stopped.
        ps->Play();
        s.Run(0.5f);
        EXPECT_EQ(ps->particleCount(), 5);
    }
}

TEST(ParticleSystem, ClearEmptiesButKeepsEmitting) {
    EffectTestScene s;
    auto* ps = AddSystem(s.Make("fx"), 10, 5.0f);
    s.Run(1.0f);
    // Lifetime is 5 s, so none of the ten particles could have died of age; the drop to zero is
    // due to Clear alone.
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    s.Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST(ParticleSystem, ChildrenFollowTheParentUnlessAskedNotTo) {
    EffectTestScene s;
    GameObject* root = s.Make("fx");
    GameObject* child = s.Make("sparks", &root->transform());
    GameObject* grandChild = s.Make("smoke", &child->transform());
    auto* a = AddSystem(root, 10, 5);
    auto* b = AddSystem(child, 10, 5);
    auto* c = AddSystem(grandChild, 10, 5);
    // Systems start playing by themselves, so all three are stopped first; otherwise the checks
    // below would pass without Play doing anything.
    for (auto* p : {a, b, c}) p->Stop(false, ParticleStopBehavior::StopEmittingAndClear);

    a->Play(false);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    // The root is already playing, yet the call must still reach the child and, through it, the
    // grandchild.
    a->Play();
    EXPECT_TRUE(b->isPlaying());
    EXPECT_TRUE(c->isPlaying());
    s.Run(0.5f);
    a->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    for (auto* p : {a, b, c}) {
        EXPECT_FALSE(p->isPlaying());
        EXPECT_EQ(p->particleCount(), 0);
    }
    // Stopping a child alone leaves the parent running.
    a->Play();
    // With false the call touches only b: neither its parent a nor its own child c may stop.
    b->Stop(false);
    EXPECT_TRUE(a->isEmitting());
    EXPECT_TRUE(c->isEmitting());
    EXPECT_FALSE(b->isEmitting());
}

TEST(ParticleSystem, ScaledTimeStopsWithTheGameUnscaledDoesNot) {
    EffectTestScene s;
    auto* scaled = AddSystem(s.Make("scaled"), 10, 5);
    auto* unscaled = AddSystem(s.Make("unscaled"), 10, 5);
    unscaled->useUnscaledTime = true;
    // A scale of 0 makes scaled time stand still, while unscaled time still yields 10 per second
    // for one second.
    Time::timeScale(0);
    s.Run(1.0f);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_EQ(unscaled->particleCount(), 10);
}

TEST(ParticleSystem, DisablingClearsAndReEnablingReplaysWithPlayOnAwake) {
    EffectTestScene s;
    GameObject* go = s.Make("fx");
    auto* ps = AddSystem(go, 10, 5);
    ps->emission.bursts = {{0.0f, 7}};
    s.Run(0.5f);
    // 7 from the burst at time 0 plus 10 * 0.5 from the rate. Seeing 12 again after re-enabling
    // shows that the cycle restarted, burst included.
    EXPECT_EQ(ps->particleCount(), 12);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    go->SetActive(true);
    s.Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 12);

    // Changed after the system has already played, so this checks that the flag is consulted on
    // re-enabling too, not just the first time.
    ps->playOnAwake = false;
    go->SetActive(false);
    go->SetActive(true);
    s.Run(0.5f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, WorldParticlesStayBehindLocalOnesRideAlong) {
    for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        EffectTestScene s;
        GameObject* go = s.Make("fx");
        auto* ps = AddSystem(go, 0, 5);
        ps->simulationSpace = space;
        // Zero speed and zero radius keep the particles at the emitter's origin, so any x offset
        // can only come from moving the object.
        ps->startSpeed = 0;
        ps->shape.radius = 0;
        ps->emission.bursts = {{0.0f, 3}};
        s.Run(0.1f);
        ASSERT_EQ(ps->particleCount(), 3);
        go->transform().position({5, 0, 0});
        s.Run(0.1f);
        float expected = space == ParticleSimulationSpace::World ? 0.0f : 5.0f;
        for (const auto& p : ps->particles()) EXPECT_NEAR(ps->WorldPosition(p).x, expected, 1e-4f);
    }
}

TEST(ParticleSystem, GravityPullsParticlesDown) {
    EffectTestScene s;
    auto* ps = AddSystem(s.Make("fx"), 0, 5);
    ps->startSpeed = 0;
    ps->shape.radius = 0;
    // The tolerance below leaves room for the step size: with a step of dt the fall overshoots by
    // roughly 4.9 * dt, so 0.25 admits steps up to about 0.05 s.
    ps->gravityModifier = 1;
    ps->emission.bursts = {{0.0f, 1}};
    s.Run(1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    // About g t^2 / 2 after one second (explicit Euler lands a little further).
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).y, -4.9f, 0.25f);
}

TEST(ParticleSystem, ShapesBoundWhereParticlesStartAndGo) {
    EffectTestScene s;
    GameObject* go = s.Make("fx");
    go->transform().rotation(Quaternion::Euler(0, 90, 0));  // forward is +x
    auto* cone = AddSystem(go, 0, 5);
    cone->simulationSpace = ParticleSimulationSpace::World;
    cone->shape = {ParticleShapeType::Cone, 20.0f, 0.5f};
    // Emit creates the particles at once and no time is run afterwards, so positions and
    // velocities are still those at birth.
    cone->Emit(200);
    for (const auto& p : cone->particles()) {
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::right()), 20.01f);
        EXPECT_NEAR(p.velocity.magnitude(), cone->startSpeed, 1e-3f);
        EXPECT_LE(p.position.magnitude(), 0.5f + 1e-4f);
        EXPECT_NEAR(p.position.x, 0, 1e-4f);  // on the base disc, across the forward axis
    }

    auto* sphere = AddSystem(s.Make("burst"), 0, 5);
    sphere->shape = {ParticleShapeType::Sphere, 0, 2.0f};
    sphere->Emit(200);
    for (const auto& p : sphere->particles()) {
        EXPECT_LE(p.position.magnitude(), 2.0f + 1e-4f);
        EXPECT_GT(Vector3::Dot(p.position, p.velocity), 0);  // outwards
    }
}

TEST(ParticleSystem, SameSeedSameParticles) {
    auto run = [] {
        EffectTestScene s;
        auto* ps = AddSystem(s.Make("fx"), 30, 5);
        ps->shape.shapeType = ParticleShapeType::Sphere;
        s.Run(0.5f);
        std::vector<Vector3> out;
        for (const auto& p : ps->particles()) out.push_back(p.position);
        return out;
    };
    std::vector<Vector3> a = run(), b = run();
    // Checked before the comparison so that two empty runs cannot pass as equal: 30 per second for
    // 0.5 s gives 15.
    ASSERT_EQ(a.size(), 15u);
    EXPECT_EQ(a, b);
}

TEST(ParticleSystem, DrawnOnlyWhileEnabled) {
    EffectTestScene s;
    auto* ps = AddSystem(s.Make("fx"), 10, 5);
    // Looks for this system's pointer in the render list. No Run lies between the two checks, so
    // switching off must take effect immediately.
    auto listed = [&] {
        const auto& items = RenderList::Get().items();
        return std::find(items.begin(), items.end(), ps) != items.end();
    };
    EXPECT_TRUE(listed());
    ps->enabled(false);
    EXPECT_FALSE(listed());
}

}  // namespace
}  // namespace engine
