// Ids: slots are reused, generations keep stale ids from reaching what was made since, and the
// tables stay as large as the most things alive at once.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

constexpr float kStepSeconds = 0.02f;
constexpr uint32_t kSlotMask = (1u << 20) - 1;  // ids name their slot in the low bits

TEST(PhysicsIds, StaleIdsFindNothingOnceTheirSlotIsReused) {
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    ShapeDesc oldDesc = BoxDesc({1, 1, 1}, false, 7);
    Single old = Make(w, BodyType::Dynamic, {0, 0, 0}, oldDesc);
    JointDesc jd;
    jd.bodyA = old.body;
    JointId oldJoint = w.CreateJoint(jd);
    ASSERT_TRUE(oldJoint);
    w.DestroyBody(old.body);

    Single now = Make(w, BodyType::Dynamic, {5, 0, 0}, BoxDesc({2, 2, 2}, false, 8));
    jd.bodyA = now.body;
    JointId nowJoint = w.CreateJoint(jd);
    // The new things sit in the old slots, under other ids.
    ASSERT_EQ(now.body.value & kSlotMask, old.body.value & kSlotMask);
    ASSERT_EQ(now.shape.value & kSlotMask, old.shape.value & kSlotMask);
    ASSERT_EQ(nowJoint.value & kSlotMask, oldJoint.value & kSlotMask);
    EXPECT_NE(now.body, old.body);
    EXPECT_NE(now.shape, old.shape);
    EXPECT_NE(nowJoint, oldJoint);

    EXPECT_FALSE(w.IsValid(old.body));
    EXPECT_FALSE(w.IsValid(old.shape));
    EXPECT_FALSE(w.IsValid(oldJoint));
    EXPECT_EQ(w.Shape(old.shape), nullptr);
    EXPECT_FALSE(w.ShapeBody(old.shape));
    EXPECT_EQ(w.Position(old.body), Vector3::zero());
    // Writes through the stale ids leave the new things alone.
    w.SetPosition(old.body, {-9, 0, 0});
    w.SetVelocity(old.body, {0, 3, 0});
    w.RemoveShape(old.shape);
    w.DestroyJoint(oldJoint);
    w.DestroyBody(old.body);
    EXPECT_EQ(w.Position(now.body), Vector3(5, 0, 0));
    EXPECT_EQ(w.Velocity(now.body), Vector3::zero());
    EXPECT_TRUE(w.IsValid(now.shape));
    EXPECT_TRUE(w.IsValid(nowJoint));
    EXPECT_TRUE(w.IsValid(now.body));
    EXPECT_EQ(w.BodyCount(), 1u);
}

// A pair's Exit comes a step after its shape went; by then a new shape may hold the slot, and
// the Exit must not hand out the newcomer's pointer.
TEST(PhysicsIds, ExitOfARemovedShapeNeverNamesTheShapeInItsSlot) {
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    int floorTag = 0, goneTag = 0, newTag = 0;
    ShapeDesc floorDesc = BoxDesc({10, 1, 10}, true);
    floorDesc.userPointer = &floorTag;
    Make(w, BodyType::Static, {0, 0, 0}, floorDesc);
    ShapeDesc gone = SphereDesc(0.5f);
    gone.userPointer = &goneTag;
    Single mover = Make(w, BodyType::Kinematic, {0, 0.5f, 0}, gone);
    w.Step(kStepSeconds);
    ASSERT_EQ(w.Contacts().size(), 1u);

    w.DestroyBody(mover.body);
    ShapeDesc fresh = SphereDesc(0.5f);
    fresh.userPointer = &newTag;
    Single next = Make(w, BodyType::Kinematic, {50, 0, 0}, fresh);  // far off: touches nothing
    ASSERT_EQ(next.shape.value & kSlotMask, mover.shape.value & kSlotMask);
    w.Step(kStepSeconds);
    ASSERT_EQ(w.Contacts().size(), 1u);
    const ContactEvent& e = w.Contacts().front();
    EXPECT_EQ(e.phase, ContactEvent::Exit);
    EXPECT_EQ(e.b, mover.shape);
    EXPECT_EQ(e.userPointerA, &floorTag);
    EXPECT_EQ(e.userPointerB, nullptr);
}

// Contacts are ordered by when shapes were made, not by id: a shape made later may get a smaller
// id from a reused slot, and still comes second in its pairs.
TEST(PhysicsIds, ContactsKeepTheMakingOrderAcrossReusedSlots) {
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    Single gone1 = Make(w, BodyType::Static, {-20, 0, 0}, BoxDesc({1, 1, 1}));
    Single gone2 = Make(w, BodyType::Static, {-30, 0, 0}, BoxDesc({1, 1, 1}));
    w.DestroyBody(gone1.body);
    w.DestroyBody(gone2.body);
    Single floor = Make(w, BodyType::Static, {0, 0, 0}, BoxDesc({10, 1, 10}, true));
    Single late = Make(w, BodyType::Kinematic, {0, 0.5f, 0}, BoxDesc({1, 1, 1}));
    ASSERT_LT(late.shape, floor.shape);
    // Rebuilt, the floor goes back into Bullet after the newcomer, which Bullet then lists first.
    w.SetLayer(floor.body, 1);
    w.Step(kStepSeconds);
    ASSERT_EQ(w.Contacts().size(), 1u);
    EXPECT_EQ(w.Contacts().front().a, floor.shape);
    EXPECT_EQ(w.Contacts().front().b, late.shape);
}

TEST(PhysicsIds, TablesDoNotGrowOverManyCreateAndDestroyCycles) {
    PhysicsWorld w;
    Make(w, BodyType::Static, {0, -0.5f, 0}, BoxDesc({10, 1, 10}));
    for (int cycle = 0; cycle < 10000; ++cycle) {
        BodyId a = w.CreateBody(BodyType::Dynamic, {0, 0.5f, 0}, Quaternion::identity());
        w.AddShape(a, BoxDesc({1, 1, 1}));
        w.AddShape(a, SphereDesc(0.3f, true));
        BodyId b = w.CreateBody(BodyType::Dynamic, {0, 1.5f, 0}, Quaternion::identity());
        w.AddShape(b, SphereDesc(0.5f));
        JointDesc jd;
        jd.bodyA = b;
        jd.bodyB = a;
        w.CreateJoint(jd);
        if (cycle % 100 == 0) w.Step(kStepSeconds);
        w.DestroyBody(a);
        w.DestroyBody(b);
    }
    EXPECT_EQ(w.BodyCount(), 1u);
    EXPECT_EQ(w.JointCount(), 0u);
    // The floor and the two bodies alive at once, with a few slots retired after thousands of
    // reuses each.
    EXPECT_LE(w.BodySlotCount(), 3u + 2 * 10000 / 4095);
    EXPECT_LE(w.ShapeSlotCount(), 4u + 3 * 10000 / 4095);
}

}  // namespace
}  // namespace engine::test
