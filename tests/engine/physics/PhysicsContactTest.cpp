// Contacts: trigger and collision enter/stay/exit over steps, the pairing rules, exits on
// removal, layers, and which compound child a contact names.
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// Steps a PhysicsWorld directly and checks the contact events it reports. The tests each build
// their own small world, advance it in fixed steps of this length and read the events after a
// step, either from Contacts() or through a PairLog that follows one pair of shapes. PairLog folds
// repeated phases into runs, so two hundred Stay events still read as "Enter Stay". Reading has to
// follow each step whose events matter, because the next step brings its own list. Step counts in
// the tests are worked out from 0.02 s, so another value shifts distances and fall times.
constexpr float kDt = 0.02f;

struct PassCase {
    const char* name;
    BodyType moverType;
    bool moverTrigger;
    BodyType gateType;
    bool gateTrigger;
    const char* expected;  // phase runs of the pair while the mover crosses the gate
};

class PassThrough : public ::testing::TestWithParam<PassCase> {};

// The gate reaches 0.5 m either side of the origin and the mover's radius is 0.3 m, so they
// overlap while the mover's x lies between -0.8 and 0.8. At 0.1 m per step that is roughly steps
// 12 to 28 of 40, which leaves clear steps on both sides for Enter and Exit to show.
TEST_P(PassThrough, PhasesWhileCrossing) {
    const PassCase& c = GetParam();
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    Single gate = Make(w, c.gateType, {0, 0, 0}, BoxDesc({1, 2, 2}, c.gateTrigger));
    Single mover = Make(w, c.moverType, {-2, 0, 0}, SphereDesc(0.3f, c.moverTrigger));
    PairLog log(gate.shape, mover.shape);
    const float speed = 5;  // 0.1 m per step: 40 steps from x = -2 to 2
    // A dynamic mover is given its speed once and coasts, which needs the zero gravity above. The
    // other types are placed before each step, at a position computed from i so that rounding does
    // not add up: step 10 gives -2 + 5 * 0.02 * 10 = -1.
    if (c.moverType == BodyType::Dynamic) w.SetVelocity(mover.body, {speed, 0, 0});
    for (int i = 1; i <= 40; ++i) {
        if (c.moverType != BodyType::Dynamic) w.SetPosition(mover.body, {-2 + speed * kDt * i, 0, 0});
        w.Step(kDt);
        log.Read(w);
    }
    EXPECT_EQ(log.Text(), c.expected);
    // Without any event for the pair there is no last event to examine.
    if (!log.runs.empty()) {
        EXPECT_EQ(log.last.trigger, c.gateTrigger || c.moverTrigger);
    }
    // The comparison is exact on purpose: crossing a trigger must leave the velocity untouched,
    // not merely close.
    if (c.moverType == BodyType::Dynamic && (c.gateTrigger || c.moverTrigger)) {
        EXPECT_EQ(w.Velocity(mover.body), Vector3(speed, 0, 0)) << "triggers never push";
    }
}

// The six rows that expect phases have a trigger on at least one side and a body that is not
// static on at least one side. Each of the last three lacks one of the two. The row names become
// test names, so they must stay unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rules, PassThrough,
    ::testing::Values(
        PassCase{"KinematicTriggerStaticTrigger", BodyType::Kinematic, true, BodyType::Static, true, "Enter Stay Exit"},
        PassCase{"KinematicTriggerStaticCollider", BodyType::Kinematic, true, BodyType::Static, false,
                 "Enter Stay Exit"},
        PassCase{"KinematicColliderStaticTrigger", BodyType::Kinematic, false, BodyType::Static, true,
                 "Enter Stay Exit"},
        PassCase{"DynamicColliderStaticTrigger", BodyType::Dynamic, false, BodyType::Static, true, "Enter Stay Exit"},
        PassCase{"DynamicTriggerStaticCollider", BodyType::Dynamic, true, BodyType::Static, false, "Enter Stay Exit"},
        PassCase{"KinematicTriggerKinematicTrigger", BodyType::Kinematic, true, BodyType::Kinematic, true,
                 "Enter Stay Exit"},
        PassCase{"StaticTriggerStaticTrigger", BodyType::Static, true, BodyType::Static, true, ""},
        PassCase{"StaticColliderStaticTrigger", BodyType::Static, false, BodyType::Static, true, ""},
        PassCase{"KinematicColliderStaticCollider", BodyType::Kinematic, false, BodyType::Static, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsContacts, FallingBoxEntersFloorOnceAndStaysWhileAsleep) {
    PhysicsWorld w;
    Single floor = Make(w, BodyType::Static, {0, -0.5f, 0}, BoxDesc({10, 1, 10}, false, 1));
    Single box = Make(w, BodyType::Dynamic, {0, 2, 0}, BoxDesc({1, 1, 1}, false, 2));
    PairLog log(floor.shape, box.shape);
    int enters = 0, stays = 0;
    ContactEvent enter;
    // The box's underside starts 1.5 m up, so under ordinary gravity it lands after about 28 steps
    // at some 5.4 m/s. About 220 steps remain for Stay, hence the bound of 200 below. Together
    // with the sleep check, that bound shows that a sleeping pair goes on reporting Stay.
    for (int i = 0; i < 250; ++i) {  // 5 s: long enough to fall asleep
        w.Step(kDt);
        log.Read(w);
        for (const ContactEvent& e : w.Contacts()) {
            // The event is copied because its details are checked after many more steps.
            if (e.phase == ContactEvent::Enter) enter = e, ++enters;
            if (e.phase == ContactEvent::Stay) ++stays;
        }
    }
    EXPECT_EQ(log.Text(), "Enter Stay");
    EXPECT_EQ(enters, 1);
    EXPECT_GT(stays, 200);
    EXPECT_TRUE(w.IsSleeping(box.body));
    EXPECT_NEAR(w.Position(box.body).y, 0.5f, 0.02f);

    EXPECT_FALSE(enter.trigger);
    // The user values 1 and 2 come from the two BoxDesc calls. Checking shape, user value and body
    // on both sides would expose an event whose a and b fields were mixed up.
    EXPECT_EQ(enter.a, floor.shape);
    EXPECT_EQ(enter.userA, 1u);
    EXPECT_EQ(enter.userB, 2u);
    EXPECT_EQ(enter.bodyA, floor.body);
    EXPECT_EQ(enter.bodyUserB, w.BodyUserId(box.body));
    EXPECT_NEAR(enter.normal.y, -1, 1e-3f) << "from b (the box) towards a (the floor)";
    EXPECT_GT(enter.relativeVelocity.y, 4.0f) << "floor minus a box falling at about 5 m/s";
    EXPECT_GT(enter.impulse, 0.0f);
    EXPECT_NEAR(enter.point.y, 0, 0.05f);
}

TEST(PhysicsContacts, ShapesCloserThanTheContactMarginDoNotTouch) {
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    Make(w, BodyType::Static, {0, -0.5f, 0}, BoxDesc({10, 1, 10}));
    Make(w, BodyType::Dynamic, {0, 0.505f, 0}, BoxDesc({1, 1, 1}));  // 5 mm above the floor
    // The trigger's lowest point is 0.31 - 0.3 = 0.01 m above the floor, so triggers are held to
    // the same rule as solid shapes. Zero gravity keeps both gaps open.
    Make(w, BodyType::Dynamic, {3, 0.31f, 0}, SphereDesc(0.3f, true));
    for (int i = 0; i < 5; ++i) {
        w.Step(kDt);
        EXPECT_TRUE(w.Contacts().empty());
    }
}

enum class Removal { RemoveShape, DisableShape, DestroyBody, DestroyOtherBody };
// Indexed by the enum's value, so the order must match Removal.
const char* const kRemovalNames[] = {"RemoveShape", "DisableShape", "DestroyBody", "DestroyOtherBody"};

class ExitOnRemoval : public ::testing::TestWithParam<Removal> {};

TEST_P(ExitOnRemoval, TouchingPairGetsOneExit) {
    PhysicsWorld w;
    Single floor = Make(w, BodyType::Static, {0, -0.5f, 0}, BoxDesc({10, 1, 10}));
    Single box = Make(w, BodyType::Dynamic, {0, 0.5f, 0}, BoxDesc({1, 1, 1}, false, 7));
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    // The log starts only after ten steps, so the Enter has already passed and the first read
    // gives Stay. This proves the pair is touching before anything is removed.
    PairLog log(floor.shape, box.shape);
    log.Read(w);
    ASSERT_EQ(log.Text(), "Stay");

    switch (GetParam()) {
        case Removal::RemoveShape: w.RemoveShape(box.shape); break;
        case Removal::DisableShape: {
            // UpdateShape takes a whole description, so the current one is copied and only the
            // flag changed. The user value 7 checked at the end is thereby kept.
            ShapeDesc d = *w.Shape(box.shape);
            d.enabled = false;
            w.UpdateShape(box.shape, d);
            break;
        }
        case Removal::DestroyBody: w.DestroyBody(box.body); break;
        case Removal::DestroyOtherBody: w.DestroyBody(floor.body); break;
    }
    // The ids in the log may now belong to a shape that is gone, yet the Exit must still carry
    // them to be matched. The further steps would reveal a stray Stay or a new Enter.
    for (int i = 0; i < 3; ++i) {
        w.Step(kDt);
        log.Read(w);
    }
    EXPECT_EQ(log.Text(), "Stay Exit");
    EXPECT_EQ(log.last.userB, 7u) << "the exit still names the removed shape";
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitOnRemoval,
                         ::testing::Values(Removal::RemoveShape, Removal::DisableShape, Removal::DestroyBody,
                                           Removal::DestroyOtherBody),
                         [](const auto& info) { return std::string(kRemovalNames[static_cast<int>(info.param)]); });

TEST(PhysicsContacts, ResizingATouchingShapeKeepsItsPair) {
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    Single gate = Make(w, BodyType::Static, {0, 0, 0}, BoxDesc({2, 2, 2}, true));
    Single mover = Make(w, BodyType::Kinematic, {0, 0, 0}, SphereDesc(0.3f));
    PairLog log(gate.shape, mover.shape);
    w.Step(kDt);
    log.Read(w);
    // Both radii lie well inside the gate, so contact is never lost. If the update dropped and
    // rebuilt the pair, the text would gain an Exit and a second Enter.
    w.UpdateShape(mover.shape, SphereDesc(0.4f));
    for (int i = 0; i < 3; ++i) {
        w.Step(kDt);
        log.Read(w);
    }
    EXPECT_EQ(log.Text(), "Enter Stay");
}

TEST(PhysicsContacts, LayerMatrixLetsBodiesFallThrough) {
    PhysicsWorld w;
    Make(w, BodyType::Static, {0, -0.5f, 0}, BoxDesc({10, 1, 10}), 1, 0);
    Single kept = Make(w, BodyType::Dynamic, {-2, 1, 0}, SphereDesc(0.5f), 1, 1);
    Single dropped = Make(w, BodyType::Dynamic, {2, 1, 0}, SphereDesc(0.5f), 1, 2);
    // The last argument of each Make call above is the layer. The matrix is changed after the
    // bodies exist but before the first step, and reading it with the layers swapped shows that it
    // is symmetric.
    w.SetLayersCollide(0, 2, false);
    EXPECT_FALSE(w.LayersCollide(2, 0));
    for (int i = 0; i < 60; ++i) {
        w.Step(kDt);
        for (const ContactEvent& e : w.Contacts()) EXPECT_NE(e.bodyB, dropped.body);
    }
    EXPECT_NEAR(w.Position(kept.body).y, 0.5f, 0.02f);
    EXPECT_LT(w.Position(dropped.body).y, -2.0f);
}

TEST(PhysicsContacts, CompoundContactNamesTheTouchingChild) {
    PhysicsWorld w;
    Single floor = Make(w, BodyType::Static, {0, -0.5f, 0}, BoxDesc({10, 1, 10}));
    BodyId body = w.CreateBody(BodyType::Dynamic, {0, 1, 0}, Quaternion::identity());
    // Without this the tall compound could tip over on its lower ball and bring the upper one down
    // to the floor.
    w.SetConstraints(body, RigidbodyConstraints::FreezeRotation);
    ShapeDesc high = SphereDesc(0.5f, false, 1);
    high.localPosition = {0, 3, 0};
    ShapeId top = w.AddShape(body, high);
    ShapeId bottom = w.AddShape(body, SphereDesc(0.5f, false, 2));
    // At the start this sphere spans y from -1 to 3, so it overlaps the floor from the first step,
    // while the bottom ball must first fall 0.5 m. The top ball never comes lower than about 3 m.
    ShapeDesc sensor = SphereDesc(2.0f, true, 3);  // a trigger on the same body never pairs with it
    ShapeId trigger = w.AddShape(body, sensor);
    std::vector<ShapeId> touching;
    for (int i = 0; i < 60; ++i) {
        w.Step(kDt);
        for (const ContactEvent& e : w.Contacts())
            if (e.phase == ContactEvent::Enter) touching.push_back(e.b);
    }
    // The trigger enters before the bottom ball, so arrival order differs from the expected list.
    // Sorting compares by id instead and relies on the shape added earlier having the lower id. A
    // repeated Enter would still fail as an extra element.
    std::sort(touching.begin(), touching.end());
    EXPECT_EQ(touching, (std::vector<ShapeId>{bottom, trigger})) << "top is shape " << top.value;
    EXPECT_NEAR(w.Position(body).y, 0.5f, 0.02f);
    (void)floor;
}

// A pair that stays names its shapes as they are now: new user values reach the next Stay.
TEST(PhysicsContacts, StayingPairCarriesTheShapesCurrentUserValues) {
    PhysicsWorld w;
    // Only the addresses of these two matter, as distinct pointers to tell the old value from the
    // new.
    int before = 0, after = 0;
    ShapeDesc floorDesc = BoxDesc({10, 1, 10}, false, 1);
    Single floor = Make(w, BodyType::Static, {0, -0.5f, 0}, floorDesc);
    ShapeDesc boxDesc = BoxDesc({1, 1, 1}, false, 2);
    boxDesc.userPointer = &before;
    Single box = Make(w, BodyType::Dynamic, {0, 0.5f, 0}, boxDesc);
    PairLog log(floor.shape, box.shape);
    for (int i = 0; i < 5; ++i) {
        w.Step(kDt);
        log.Read(w);
    }
    ASSERT_EQ(log.Text(), "Enter Stay");
    EXPECT_EQ(log.last.userB, 2u);
    EXPECT_EQ(log.last.userPointerB, &before);
    boxDesc.userId = 3;
    boxDesc.userPointer = &after;
    w.UpdateShape(box.shape, boxDesc);
    w.Step(kDt);
    log.Read(w);
    // The unchanged text shows that the new values arrived in a Stay, not through an Exit and a
    // fresh Enter.
    EXPECT_EQ(log.Text(), "Enter Stay");
    EXPECT_EQ(log.last.userB, 3u);
    EXPECT_EQ(log.last.userPointerB, &after);
    EXPECT_EQ(log.last.userA, 1u);
}

}  // namespace
}  // namespace engine::test
