// Queries: sphere overlap and raycasts with layer masks and triggers, and world bounds of shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// Four bodies along x at 0, 3, 6, 9 on layers 0, 3, 3 and 5; the one at 6 is a trigger.
class Queries : public ::testing::Test {
protected:
    // Runs before each test, so every test has its own world and may move bodies freely. The
    // making order a, b, c, d matters, because overlap results are compared in that order.
    void SetUp() override {
        w.SetGravity({0, 0, 0});
        a = Make(w, BodyType::Static, {0, 0, 0}, SphereDesc(0.5f, false, 1), 1, 0);
        b = Make(w, BodyType::Dynamic, {3, 0, 0}, BoxDesc({1, 1, 1}, false, 2), 1, 3);
        c = Make(w, BodyType::Kinematic, {6, 0, 0}, SphereDesc(0.5f, true, 3), 1, 3);
        d = Make(w, BodyType::Dynamic, {9, 0, 0}, SphereDesc(0.5f, false, 4), 1, 5);
    }
    PhysicsWorld w;
    Single a, b, c, d;
};

// Expected shapes are given as indices because the ids do not exist until SetUp has made the
// shapes.
struct OverlapCase {
    const char* name;
    Vector3 centre;
    float radius;
    uint32_t mask;
    bool triggers;
    std::vector<int> expected;  // indices into a, b, c, d
};

// Queries already derives from testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SphereOverlap : public Queries, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(SphereOverlap, FindsShapesInRangeOnMaskedLayers) {
    const OverlapCase& oc = GetParam();
    const ShapeId all[] = {a.shape, b.shape, c.shape, d.shape};
    std::vector<ShapeId> expected;
    for (int i : oc.expected) expected.push_back(all[i]);
    // Vector equality also checks the order and that no shape is listed twice.
    EXPECT_EQ(w.OverlapSphere(oc.centre, oc.radius, oc.mask, oc.triggers), expected);
}

// JustOutOfReach spans 0.6 to 2.4, between the sphere ending at 0.5 and the box starting at 2.5.
// The box corner is at (3.5, 0.5): from (3.9, 0.9) it is 0.566 away, beyond 0.5, though the
// bounding boxes overlap; from (3.8, 0.8) it is 0.424 away and counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, SphereOverlap,
    ::testing::Values(OverlapCase{"Everything", {4.5f, 0, 0}, 5, ~0u, true, {0, 1, 2, 3}},
                      OverlapCase{"LayerThree", {4.5f, 0, 0}, 5, 1u << 3, true, {1, 2}},
                      OverlapCase{"LayerThreeNoTriggers", {4.5f, 0, 0}, 5, 1u << 3, false, {1}},
                      OverlapCase{"LayersZeroAndFive", {4.5f, 0, 0}, 5, 1u | (1u << 5), true, {0, 3}},
                      OverlapCase{"JustOutOfReach", {1.5f, 0, 0}, 0.9f, ~0u, true, {}},
                      OverlapCase{"NearBoxCornerBoxesOnlyOverlap", {3.9f, 0.9f, 0}, 0.5f, ~0u, true, {}},
                      OverlapCase{"TouchesBoxCorner", {3.8f, 0.8f, 0}, 0.5f, ~0u, true, {1}},
                      OverlapCase{"NothingThere", {0, 10, 0}, 1, ~0u, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, RaycastHitsNearestVisibleShape) {
    ShapeRaycastHit hit;
    // The sphere's near side is at -0.5, so a ray from -5 travels 4.5.
    ASSERT_TRUE(w.Raycast({-5, 0, 0}, {1, 0, 0}, 100, ~0u, hit));
    EXPECT_EQ(hit.shape, a.shape);
    EXPECT_EQ(hit.body, a.body);
    EXPECT_EQ(hit.userId, 1u);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);

    // A direction of length 2 must not scale the result: d's near side at 8.5 is still 13.5 from
    // -5. The mask lets the ray pass through the three bodies in front.
    ASSERT_TRUE(w.Raycast({-5, 0, 0}, {2, 0, 0}, 100, 1u << 5, hit));
    EXPECT_EQ(hit.shape, d.shape);
    EXPECT_NEAR(hit.distance, 13.5f, 1e-3f);

    // The start at 4.5 lies past the box, which shares layer 3, so the trigger is the only shape
    // this ray can meet.
    ASSERT_TRUE(w.Raycast({4.5f, 0, 0}, {1, 0, 0}, 100, 1u << 3, hit, true));
    EXPECT_EQ(hit.shape, c.shape) << "triggers when asked";
    ASSERT_FALSE(w.Raycast({4.5f, 0, 0}, {1, 0, 0}, 100, 1u << 3, hit));
    // The nearest surface is 4.5 away and the ray ends at 4.
    EXPECT_FALSE(w.Raycast({-5, 0, 0}, {1, 0, 0}, 4, ~0u, hit)) << "too short";
}

TEST_F(Queries, QueriesFollowMovedBodies) {
    w.SetVelocity(d.body, {0, 10, 0});
    for (int i = 0; i < 10; ++i) w.Step(0.02f);  // d now at (9, 2, 0)
    // The small sphere lies wholly inside d, so a shape must be found by its volume and not just
    // by its surface.
    EXPECT_EQ(w.OverlapSphere({9, 2, 0}, 0.1f), std::vector<ShapeId>{d.shape});
    // No step follows this move, so the ray must see the new pose at once: the top of the sphere
    // is at -7 + 0.5 = -6.5.
    w.SetPosition(a.body, {0, -7, 0});
    ShapeRaycastHit hit;
    ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, -1, 0}, 10, ~0u, hit));
    EXPECT_EQ(hit.shape, a.shape);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST(PhysicsQueries, RaysMeetLongAndTurnedBoxesAtTheirSurface) {
    // A track piece: 10 wide, 1 thick, 488 long, top at y = 0; and a ramp turned 15 degrees.
    PhysicsWorld w;
    // Centred at 906 with half length 244, the floor runs from z = 662 to 1150.
    BodyId floor = w.CreateBody(BodyType::Static, {0, -0.5f, 906}, Quaternion::identity());
    w.AddShape(floor, BoxDesc({10, 1, 488}));
    Quaternion pitch = Quaternion::Euler(-15, 0, 0);
    BodyId ramp = w.CreateBody(BodyType::Static, {0, 20, 0}, pitch);
    ShapeId rampShape = w.AddShape(ramp, BoxDesc({10, 1, 20}));
    struct Case {
        Vector3 from;
        // With the top at y = 0 the expected distance equals the start height. The second ray
        // comes down 0.1 inside both the side and the far end.
        float distance;
    } cases[] = {{{-3, 1.5f, 880}, 1.5f}, {{4.9f, 1.5f, 1149.9f}, 1.5f}, {{0, 0.2f, 700}, 0.2f}, {{-3, 1.5f, 831.2f}, 1.5f}};
    for (const Case& c : cases) {
        ShapeRaycastHit hit;
        ASSERT_TRUE(w.Raycast(c.from, {0, -1, 0}, 2, ~0u, hit)) << c.from.z;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.from.z;
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f) << c.from.z;
    }
    ShapeRaycastHit hit;
    EXPECT_FALSE(w.Raycast({0, 1.5f, 1150.5f}, {0, -1, 0}, 2, ~0u, hit)) << "past the end";
    // Straight down onto the ramp's top face, half a thickness over its centre line.
    Vector3 top = Vector3{0, 20, 0} + pitch * Vector3{0, 0.5f, 0};
    // Starting 3 straight above a point on the turned face makes the distance 3 whatever the
    // slope, while the normal leans with the ramp and keeps cos 15 = 0.966 of its length in y.
    ASSERT_TRUE(w.Raycast(top + Vector3{0, 3, 0}, {0, -1, 0}, 10, ~0u, hit));
    EXPECT_EQ(hit.shape, rampShape);
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
    EXPECT_NEAR(hit.normal.y, std::cos(15 * 3.14159265f / 180), 1e-4f);
}

// Two shapes on one body must be reported under their own ids, not as the body as a whole.
TEST(PhysicsQueries, CompoundChildrenAreFoundSeparately) {
    PhysicsWorld w;
    BodyId body = w.CreateBody(BodyType::Static, {0, 0, 0}, Quaternion::identity());
    ShapeDesc left = SphereDesc(0.5f), right = SphereDesc(0.5f);
    left.localPosition = {-2, 0, 0};
    right.localPosition = {2, 0, 0};
    ShapeId l = w.AddShape(body, left);
    ShapeId r = w.AddShape(body, right);
    EXPECT_EQ(w.OverlapSphere({2, 0, 0}, 0.2f), std::vector<ShapeId>{r});
    EXPECT_EQ(w.OverlapSphere({-2, 0, 0}, 0.2f), std::vector<ShapeId>{l});
    ShapeRaycastHit hit;
    // Both spheres lie on this ray, and the nearer one, with its surface at 2.5, must win.
    ASSERT_TRUE(w.Raycast({5, 0, 0}, {-1, 0, 0}, 10, ~0u, hit));
    EXPECT_EQ(hit.shape, r);
    ASSERT_TRUE(w.Raycast({-2, 5, 0}, {0, -1, 0}, 10, ~0u, hit));
    EXPECT_EQ(hit.shape, l);
}

struct BoundsCase {
    const char* name;
    ShapeDesc desc;
    Vector3 centre, size;
};

// Takes the description by value, so the table can build on BoxDesc, SphereDesc or Capsule and
// change just the copy.
ShapeDesc WithPose(ShapeDesc d, Vector3 center, Vector3 localPos, Quaternion localRot, Vector3 scale) {
    d.center = center;
    d.localPosition = localPos;
    d.localRotation = localRot;
    d.scale = scale;
    return d;
}

// Height is the full length with the round ends included, and direction 0 is x and 1 is y, as the
// bounds table below bears out.
ShapeDesc Capsule(float radius, float height, int direction) {
    ShapeDesc d;
    d.kind = ShapeDesc::Capsule;
    d.radius = radius;
    d.height = height;
    d.direction = direction;
    return d;
}

class Bounds : public ::testing::TestWithParam<BoundsCase> {};

// The body sits at (1, 0, 0), turned 90 degrees about y (+z becomes +x).
TEST_P(Bounds, WorldBoxOfScaledPosedShape) {
    const BoundsCase& bc = GetParam();
    PhysicsWorld w;
    BodyId body = w.CreateBody(BodyType::Static, {1, 0, 0}, Quaternion::Euler(0, 90, 0));
    // The bounds are read straight after the shape is added, with no step in between.
    Aabb box = w.ShapeBounds(w.AddShape(body, bc.desc));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(box.center()[i], bc.centre[i], 1e-4f) << "axis " << i;
        EXPECT_NEAR(box.size()[i], bc.size[i], 1e-4f) << "axis " << i;
    }
}

// In BoxScaledCentreAndLocalPose the centre is scaled to (0, 1, 0), the local position makes it
// (0, 2, 1), the body's turn (1, 2, 0) and its position (2, 2, 0). A sphere grows by its largest
// scale, 1 * 3 = 3 across. A capsule shorter than its width becomes a sphere. The last capsule is
// scaled to length 4 first, then turned from y to z and by the body to x.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Bounds,
    ::testing::Values(
        BoundsCase{"Box", BoxDesc({2, 1, 4}), {1, 0, 0}, {4, 1, 2}},
        BoundsCase{"BoxScaledCentreAndLocalPose",
                   WithPose(BoxDesc({1, 1, 1}), {0, 0.5f, 0}, {0, 1, 1}, Quaternion::identity(), {3, 2, 1}),
                   {2, 2, 0},
                   {1, 2, 3}},
        BoundsCase{"SphereTakesLargestScale",
                   WithPose(SphereDesc(0.5f), {0, 0, 0}, {0, 0, 0}, Quaternion::identity(), {1, 3, 2}),
                   {1, 0, 0},
                   {3, 3, 3}},
        BoundsCase{"CapsuleAlongX", Capsule(0.5f, 3, 0), {1, 0, 0}, {1, 1, 3}},
        BoundsCase{"CapsuleShorterThanItsWidth", Capsule(0.5f, 0.4f, 1), {1, 0, 0}, {1, 1, 1}},
        BoundsCase{
            "CapsuleScaledAlongAxis",
            WithPose(Capsule(0.5f, 2, 1), {0, 0, 0}, {0, 0, 0}, Quaternion::Euler(90, 0, 0), {1, 2, 1}),
            {1, 0, 0},
            {4, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
