// The aligned box pair test: which pairs it takes, and the face it reports for them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/AlignedBoxBoxAlgorithm.h"

namespace engine::test {
namespace {

using Contact = AlignedBoxBoxAlgorithm::Contact;

// Each case poses a floor and a unit box and hands both to AlignedBoxBoxAlgorithm::Collide, which
// says whether it takes the pair and fills a Contact with points, a normal and a distance. The
// test body checks in that order and stops early when the pair is declined or has no points, since
// the remaining expectations then mean nothing.
btTransform At(btVector3 p, btVector3 axis = {0, 1, 0}, float degrees = 0) {
    return btTransform(btQuaternion(axis, degrees * SIMD_RADS_PER_DEG), p);
}

struct PairCase {
    const char* name;
    btTransform floor;  // box 0
    // Half sizes in the floor's own frame, before its pose. FloorOnItsSide therefore gives {0.5,
    // 5, 5}: its quarter turn about z brings the thin x side upright.
    btVector3 floorHalf;
    btTransform box;  // box 1
    bool aligned;
    int count;
    btVector3 normal;  // from the box to the floor
    // Negative when the boxes overlap: centres 0.99 apart with half heights 0.5 + 0.5 give -0.01.
    float distance;
    float minX, maxX;  // where the points lie across x
};

// Lets gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class AlignedPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(AlignedPairs, ReportTheOverlapFace) {
    const PairCase& c = GetParam();
    Contact out;
    // The result tells whether the pair was taken, not whether it touches: boxes held 0.01 apart
    // return true with a count of 0.
    ASSERT_EQ(AlignedBoxBoxAlgorithm::Collide(c.floor, c.floorHalf, c.box, {0.5f, 0.5f, 0.5f}, out),
              c.aligned);
    if (!c.aligned) return;
    ASSERT_EQ(out.count, c.count);
    if (c.count == 0) return;
    EXPECT_NEAR(out.normalOnB.distance(c.normal), 0, 1e-5f);
    EXPECT_NEAR(out.distance, c.distance, 1e-5f);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < out.count; ++i) {
        // Each point sits on the box's face that meets the floor.
        const btVector3 local = c.box.invXform(out.points[i]);
        // The transposed basis turns the normal into the box's frame, so the check also holds for
        // a turned box. With normal (0, -1, 0) and no turn it asks for local y = -0.5, the
        // underside.
        EXPECT_NEAR(local.dot(c.box.getBasis().transpose() * -c.normal), -0.5f, 1e-5f) << i;
        lo = std::fmin(lo, out.points[i].x());
        hi = std::fmax(hi, out.points[i].x());
    }
    // The span shows the clipping: a box at x = 5.2 covers 4.7 to 5.7, but the floor ends at 5, so
    // the points run from 4.7 to 5.
    EXPECT_NEAR(lo, c.minX, 1e-5f);
    EXPECT_NEAR(hi, c.maxX, 1e-5f);
}

const btVector3 kFloor{5, 0.5f, 5};
INSTANTIATE_TEST_SUITE_P(
    Boxes, AlignedPairs,
    ::testing::Values(
        PairCase{"RestingSinking",
                 At({0, 0, 0}),
                 kFloor,
                 At({0, 0.99f, 0}),
                 true,
                 4,
                 {0, -1, 0},
                 -0.01f,
                 -0.5f,
                 0.5f},
        PairCase{"QuarterTurnStillAligned",
                 At({0, 0, 0}),
                 kFloor,
                 At({1, 0.99f, 0}, {0, 1, 0}, 90),
                 true,
                 4,
                 {0, -1, 0},
                 -0.01f,
                 0.5f,
                 1.5f},
        PairCase{"FloorOnItsSide",
                 At({0, 0, 0}, {0, 0, 1}, 90),
                 {0.5f, 5, 5},
                 At({0, 0.99f, 0}),
                 true,
                 4,
                 {0, -1, 0},
                 -0.01f,
                 -0.5f,
                 0.5f},
        PairCase{"OverTheEdgeClipsToTheFloor",
                 At({0, 0, 0}),
                 kFloor,
                 At({5.2f, 0.99f, 0}),
                 true,
                 4,
                 {0, -1, 0},
                 -0.01f,
                 4.7f,
                 5.0f},
        PairCase{"SideOnPushesAlongX",
                 At({0, 0, 0}),
                 kFloor,
                 At({5.48f, 0, 0}),
                 true,
                 4,
                 {-1, 0, 0},
                 -0.02f,
                 4.98f,
                 4.98f},
        PairCase{"ApartHasNoPoints", At({0, 0, 0}), kFloor, At({0, 1.01f, 0}), true, 0, {0, 0, 0}, 0, 0, 0},
        PairCase{"TurnedIsLeftToTheGeneralTest",
                 At({0, 0, 0}),
                 kFloor,
                 At({0, 0.99f, 0}, {0, 1, 0}, 30),
                 false,
                 0,
                 {0, 0, 0},
                 0,
                 0,
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
