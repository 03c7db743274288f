// Motion of single bodies: force modes, gravity, drag, body types, constraints, explosions, CCD
// and repeatability.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// The expected numbers in the tables and checks below are worked out for this step, so changing it
// means reworking them.
constexpr float kDt = 0.02f;

// Compares axis by axis, so a stray value on an axis that should be zero fails as well.
void ExpectNear(Vector3 got, Vector3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// One row of the force table. The same push of 10 along x is applied in each row, and only mode,
// mass and linear or angular use differ.
struct ForceCase {
    const char* name;
    bool torque;
    ForceMode mode;
    float mass;
    float expected;  // velocity change along x after one step
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

// Queues one push, checks that nothing moved yet, then steps once and reads the velocity the mode
// should give.
TEST_P(ForceModes, VelocityChangeAfterOneStep) {
    const ForceCase& c = GetParam();
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    // Solid sphere r = 0.5: inertia 0.1 * m about every axis.
    Single s = Make(w, BodyType::Dynamic, {0, 0, 0}, SphereDesc(0.5f), c.mass);
    // Drag would take a share of the spin within the same step and blur the torque rows.
    w.SetAngularDrag(s.body, 0);
    if (c.torque)
        w.AddTorque(s.body, {10, 0, 0}, c.mode);
    else
        w.AddForce(s.body, {10, 0, 0}, c.mode);
    // Exact zero is right here: the push is held back until Step, so nothing has been computed on
    // the velocity yet.
    EXPECT_EQ(w.Velocity(s.body), Vector3::zero()) << "forces wait for the step";
    w.Step(kDt);
    Vector3 got = c.torque ? w.AngularVelocity(s.body) : w.Velocity(s.body);
    ExpectNear(got, {c.expected, 0, 0});
}

// Force gives 10 * 0.02 / mass, so 0.2 and 0.1; Acceleration drops the mass, Impulse drops the
// time (10 / 2 = 5), and VelocityChange drops both. Torque divides by inertia instead: 10 * 0.02 /
// 0.1 = 2 at mass 1, and an impulse at mass 2 gives 10 / 0.2 = 50.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    ::testing::Values(ForceCase{"Force_m1", false, ForceMode::Force, 1, 0.2f},
                      ForceCase{"Force_m2", false, ForceMode::Force, 2, 0.1f},
                      ForceCase{"Acceleration_m1", false, ForceMode::Acceleration, 1, 0.2f},
                      ForceCase{"Acceleration_m2", false, ForceMode::Acceleration, 2, 0.2f},
                      ForceCase{"Impulse_m1", false, ForceMode::Impulse, 1, 10},
                      ForceCase{"Impulse_m2", false, ForceMode::Impulse, 2, 5},
                      ForceCase{"VelocityChange_m1", false, ForceMode::VelocityChange, 1, 10},
                      ForceCase{"VelocityChange_m2", false, ForceMode::VelocityChange, 2, 10},
                      ForceCase{"Torque_m1", true, ForceMode::Force, 1, 2},
                      ForceCase{"Torque_m2", true, ForceMode::Force, 2, 1},
                      ForceCase{"TorqueAcceleration_m2", true, ForceMode::Acceleration, 2, 0.2f},
                      ForceCase{"TorqueImpulse_m2", true, ForceMode::Impulse, 2, 50},
                      ForceCase{"TorqueVelocityChange_m2", true, ForceMode::VelocityChange, 2, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// Two equal spheres fall side by side, far enough apart not to touch, and differ only in the
// gravity switch.
TEST(PhysicsMotion, GravityOnOffAndWorldGravityChange) {
    PhysicsWorld w;
    Single on = Make(w, BodyType::Dynamic, {0, 10, 0}, SphereDesc(0.5f));
    Single off = Make(w, BodyType::Dynamic, {5, 10, 0}, SphereDesc(0.5f));
    w.SetUseGravity(off.body, false);
    // Ten steps make 0.2 seconds, hence the factor 0.2 in the expected fall speed.
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    EXPECT_NEAR(w.Velocity(on.body).y, -9.81f * 0.2f, 1e-4f);
    // Nothing acts on this body, so it has to stay put exactly, without a tolerance.
    EXPECT_EQ(w.Velocity(off.body), Vector3::zero());
    EXPECT_EQ(w.Position(off.body), Vector3(5, 10, 0));

    // Both bodies exist already, so this shows that a new world gravity reaches them and not just
    // bodies made later. One step adds 1 * 0.02 along x.
    w.SetGravity({1, 0, 0});
    w.SetUseGravity(off.body, true);
    w.Step(kDt);
    EXPECT_NEAR(w.Velocity(on.body).x, 0.02f, 1e-5f);
    EXPECT_NEAR(w.Velocity(off.body).x, 0.02f, 1e-5f);
}

// The step divides by 1 + drag * dt, here 1 + 5 * 0.02 = 1.1, giving 9.0909 from 10. Multiplying
// by 1 - drag * dt would give 9, which the tolerance tells apart.
TEST(PhysicsMotion, DragDividesVelocityEachStep) {
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    Single s = Make(w, BodyType::Dynamic, {0, 0, 0}, SphereDesc(0.5f));
    w.SetDrag(s.body, 5);
    w.SetAngularDrag(s.body, 5);
    w.SetVelocity(s.body, {10, 0, 0});
    w.SetAngularVelocity(s.body, {0, 4, 0});
    w.Step(kDt);
    EXPECT_NEAR(w.Velocity(s.body).x, 10 / 1.1f, 1e-4f);
    EXPECT_NEAR(w.AngularVelocity(s.body).y, 4 / 1.1f, 1e-4f);
}

// Takes one body from kinematic to dynamic and back, to show that gravity and forces act on it
// only while it is dynamic.
TEST(PhysicsMotion, KinematicSwitchStopsAndRestartsFalling) {
    PhysicsWorld w;
    Single s = Make(w, BodyType::Kinematic, {0, 10, 0}, SphereDesc(0.5f));
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    EXPECT_EQ(w.Position(s.body), Vector3(0, 10, 0));

    w.SetType(s.body, BodyType::Dynamic);
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    // After 0.2 seconds of free fall the body has dropped about 0.2 and moves at about -1.96, so
    // both limits leave some room.
    EXPECT_LT(w.Position(s.body).y, 9.9f);
    EXPECT_LT(w.Velocity(s.body).y, -1.5f);

    w.SetType(s.body, BodyType::Kinematic);
    // Read after the switch and compared exactly below, so fall speed left over from the dynamic
    // phase would show as movement.
    Vector3 held = w.Position(s.body);
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    EXPECT_EQ(w.Position(s.body), held);
    w.AddForce(s.body, {0, 100, 0}, ForceMode::VelocityChange);  // ignored: not dynamic
    w.Step(kDt);
    EXPECT_EQ(w.Position(s.body), held);
}

TEST(PhysicsMotion, KinematicMoveReachesPoseInStepAndPushesDynamic) {
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    Single pusher = Make(w, BodyType::Kinematic, {0, 0, 0}, BoxDesc({1, 1, 1}));
    Single ball = Make(w, BodyType::Dynamic, {1.2f, 0, 0}, SphereDesc(0.5f));
    // The box face starts at 0.5 and the ball's near side at 0.7, so at 0.05 per step the first
    // few moves only close the gap and the later ones push.
    for (int i = 1; i <= 10; ++i) {
        w.SetPosition(pusher.body, {0.05f * i, 0, 0});
        // The new pose can be read back at once, before the step that carries it out.
        EXPECT_NEAR(w.Position(pusher.body).x, 0.05f * i, 1e-6f);
        w.Step(kDt);
    }
    // 0.05 per step of 0.02 seconds is 2.5 per second, though no velocity was ever set on the
    // pusher.
    EXPECT_NEAR(w.Velocity(pusher.body).x, 2.5f, 1e-3f) << "velocity comes from the move";
    EXPECT_GT(w.Velocity(ball.body).x, 1.0f);
    EXPECT_GT(w.Position(ball.body).x, 1.2f);
}

TEST(PhysicsMotion, FrozenAxesIgnoreForcesButCodeCanStillRotate) {
    PhysicsWorld w;
    Single s = Make(w, BodyType::Dynamic, {0, 5, 0}, BoxDesc({1, 1, 1}));
    // World gravity is left on here, so the frozen y axis has to hold the body up as well as the
    // rotation axes resisting the torque.
    w.SetConstraints(s.body, RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    w.AddTorque(s.body, {50, 20, 30}, ForceMode::Impulse);
    w.AddForce(s.body, {3, 0, 0}, ForceMode::VelocityChange);
    for (int i = 0; i < 20; ++i) w.Step(kDt);
    EXPECT_EQ(w.AngularVelocity(s.body), Vector3::zero());
    EXPECT_EQ(w.Rotation(s.body), Quaternion::identity());
    EXPECT_FLOAT_EQ(w.Position(s.body).y, 5);
    // x is the one position axis pushed and left free: 3 per second over 20 steps of 0.02 is 1.2.
    EXPECT_NEAR(w.Position(s.body).x, 3 * 20 * kDt, 1e-4f);

    Quaternion turned = Quaternion::Euler(0, 90, 0);
    // The freeze binds the solver, not direct writes. The step afterwards shows that the written
    // rotation is kept rather than put back.
    w.SetRotation(s.body, turned);
    w.Step(kDt);
    EXPECT_LT(Quaternion::Angle(w.Rotation(s.body), turned), 0.01f);
}

enum class Write { Velocity, Force, Torque, Pose, Explosion };
// Indexed by the numeric value of Write, so both lists must keep the same order.
const char* const kWriteNames[] = {"Velocity", "Force", "Torque", "Pose", "Explosion"};

class WakesSleeper : public ::testing::TestWithParam<Write> {};

// Lets a box fall asleep on the floor, does one kind of write, then checks both that it is awake
// and that the write had an effect.
TEST_P(WakesSleeper, WritingToASleepingBodyWakesIt) {
    PhysicsWorld w;
    // The floor's top is at y = 0 and the box's underside starts there too, so the box has nothing
    // to fall and can settle soon.
    Make(w, BodyType::Static, {0, -0.5f, 0}, BoxDesc({10, 1, 10}));
    Single box = Make(w, BodyType::Dynamic, {0, 0.5f, 0}, BoxDesc({1, 1, 1}));
    // Gives the box up to 200 steps, 4 seconds, to fall asleep. The assert after it stops the test
    // if it did not, since waking would then prove nothing.
    for (int i = 0; i < 200 && !w.IsSleeping(box.body); ++i) w.Step(kDt);
    ASSERT_TRUE(w.IsSleeping(box.body));
    Vector3 before = w.Position(box.body);
    Quaternion turnedBefore = w.Rotation(box.body);
    switch (GetParam()) {
        case Write::Velocity: w.SetVelocity(box.body, {0, 3, 0}); break;
        case Write::Force: w.AddForce(box.body, {0, 3, 0}, ForceMode::VelocityChange); break;
        case Write::Torque: w.AddTorque(box.body, {0, 5, 0}, ForceMode::VelocityChange); break;
        case Write::Pose: w.SetPosition(box.body, {0, 3, 0}); break;
        case Write::Explosion: w.AddExplosionForce(box.body, 5, {0, -1, 0}, 10, 0, ForceMode::VelocityChange); break;
    }
    EXPECT_FALSE(w.IsSleeping(box.body));
    for (int i = 0; i < 5; ++i) w.Step(kDt);
    // The torque case spins the box about y without carrying it anywhere, so turning counts as
    // well as travel. At 3 per second a lifted box rises about 0.24 in five steps, well over the
    // limit.
    bool moved = Vector3::Distance(w.Position(box.body), before) > 0.05f ||
                 Quaternion::Angle(w.Rotation(box.body), turnedBefore) > 1;
    EXPECT_TRUE(moved);
}

INSTANTIATE_TEST_SUITE_P(Writes, WakesSleeper,
                         ::testing::Values(Write::Velocity, Write::Force, Write::Torque, Write::Pose,
                                           Write::Explosion),
                         [](const auto& info) { return std::string(kWriteNames[static_cast<int>(info.param)]); });

struct ExplosionCase {
    const char* name;
    Vector3 body;
    float radius;
    float upwards;
    Vector3 expected;  // velocity after an impulse of 100 on mass 1
};

class Explosion : public ::testing::TestWithParam<ExplosionCase> {};

// The push fades as 1 - distance / radius, measured from the blast centre to the body's position,
// and with mass 1 the impulse equals the velocity gained.
TEST_P(Explosion, LinearFallOffToRadius) {
    const ExplosionCase& c = GetParam();
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    Single s = Make(w, BodyType::Dynamic, c.body, SphereDesc(0.5f));
    w.AddExplosionForce(s.body, 100, {0, 0, 0}, c.radius, c.upwards, ForceMode::Impulse);
    w.Step(kDt);
    ExpectNear(w.Velocity(s.body), c.expected, 1e-3f);
}

// Near is 100 * (1 - 1 / 10) = 90. In Upwards the fall-off still uses distance 5, giving 50, which
// is split over the slanted direction as 50 * 0.7071 = 35.3553 on x and y. A radius of 0 turns the
// fall-off off instead of cutting the push to nothing.
INSTANTIATE_TEST_SUITE_P(
    FallOff, Explosion,
    ::testing::Values(ExplosionCase{"Near", {1, 0, 0}, 10, 0, {90, 0, 0}},
                      ExplosionCase{"Half", {0, 0, -5}, 10, 0, {0, 0, -50}},
                      ExplosionCase{"AtRadius", {10, 0, 0}, 10, 0, {0, 0, 0}},
                      ExplosionCase{"Beyond", {12, 0, 0}, 10, 0, {0, 0, 0}},
                      // The apparent centre sits 5 below: direction (5, 5, 0), distance still 5.
                      ExplosionCase{"Upwards", {5, 0, 0}, 10, 5, {35.3553f, 35.3553f, 0}},
                      ExplosionCase{"NoRadiusNoFallOff", {50, 0, 0}, 0, 0, {100, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CcdCase {
    CollisionDetection mode;
    bool tunnels;
    Vector3 shapeCentre;  // the sphere away from the body's origin
};

// Indexed by the numeric value of CollisionDetection when the cases are named, so the order must
// follow that enum.
const char* const kModeNames[] = {"Discrete", "Continuous", "ContinuousDynamic", "ContinuousSpeculative"};

class FastSphere : public ::testing::TestWithParam<CcdCase> {};

// The wall fills x from 4.975 to 5.025. Stepping by 2, the ball stands at 4 and then at 6, so with
// radius 0.1 it overlaps the wall at neither stop, and only a check along the path can catch it.
TEST_P(FastSphere, ThinWall) {
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    Make(w, BodyType::Static, {5, 0, 0}, BoxDesc({0.05f, 4, 4}));
    ShapeDesc sphere = SphereDesc(0.1f);
    sphere.center = GetParam().shapeCentre;
    // Starting the body at minus the shape's offset puts the sphere itself at the world origin in
    // each case, so it flies at the middle of the wall.
    Single ball = Make(w, BodyType::Dynamic, -GetParam().shapeCentre, sphere);
    w.SetCollisionDetectionMode(ball.body, GetParam().mode);
    w.SetVelocity(ball.body, {100, 0, 0});  // 2 m per step against a 5 cm wall
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    float x = w.Position(ball.body).x;
    if (GetParam().tunnels)
        EXPECT_GT(x, 5.5f) << "the discrete case must show the fault";
    else
        EXPECT_LT(x, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, FastSphere,
                         ::testing::Values(CcdCase{CollisionDetection::Discrete, true, {}},
                                           CcdCase{CollisionDetection::Continuous, false, {}},
                                           CcdCase{CollisionDetection::ContinuousDynamic, false, {}},
                                           CcdCase{CollisionDetection::ContinuousSpeculative, false, {}},
                                           CcdCase{CollisionDetection::Continuous, false, {0, 1, 0}}),
                         [](const auto& info) {
                             // Continuous appears twice in the list and test names must be unique,
                             // so the off-centre case gets a suffix.
                             return std::string(kModeNames[static_cast<int>(info.param.mode)]) +
                                    (info.param.shapeCentre == Vector3::zero() ? "" : "OffCentre");
                         });

// A pile of boxes knocked by forces, recorded as positions and contact events.
std::vector<float> RunPile() {
    PhysicsWorld w;
    Make(w, BodyType::Static, {0, -0.5f, 0}, BoxDesc({20, 1, 20}));
    std::vector<BodyId> boxes;
    // Unit boxes spaced 1.1 in height start with gaps of 0.1, and the small shifts in x and z keep
    // the stack from being a straight column.
    for (int i = 0; i < 12; ++i)
        boxes.push_back(Make(w, BodyType::Dynamic, {0.3f * (i % 3), 0.6f + 1.1f * i, 0.2f * (i % 2)}, BoxDesc({1, 1, 1}))
                            .body);
    std::vector<float> trace;
    for (int step = 0; step < 150; ++step) {
        // The blast comes after 1.2 seconds, so the trace covers both the landing and a disturbed
        // pile.
        if (step == 60) w.AddExplosionForce(boxes[0], 30, {0, 0, -1}, 8, 1, ForceMode::Impulse);
        w.Step(kDt);
        // Events go in as the world lists them, so a change in their order alone makes two traces
        // differ.
        for (const ContactEvent& e : w.Contacts()) {
            trace.push_back(static_cast<float>(e.phase));
            trace.push_back(static_cast<float>(e.a.value));
            trace.push_back(static_cast<float>(e.b.value));
            trace.push_back(e.impulse);
        }
    }
    for (BodyId b : boxes) {
        Vector3 p = w.Position(b);
        trace.insert(trace.end(), {p.x, p.y, p.z});
    }
    return trace;
}

// Each run builds its own world from scratch, so state carried between worlds would show up as a
// difference.
TEST(PhysicsMotion, SameInputsGiveTheSameRun) {
    std::vector<float> first = RunPile();
    std::vector<float> second = RunPile();
    // The twelve final positions make 36 numbers by themselves; more than that proves contacts
    // were recorded too.
    ASSERT_GT(first.size(), 36u);
    // Compared without a tolerance: the runs must agree to the last digit, not just end up close.
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine::test
