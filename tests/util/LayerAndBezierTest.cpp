// LayerMaskUtils over every layer number, including the top bit and numbers that are no layer;
// Bezier.Quad at its ends, midpoint and past the end.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "util/Bezier.h"
#include "util/LayerMaskUtils.h"

using engine::Vector3;

namespace {

TEST(LayerMaskUtils, IncludesExactlyTheMaskBits) {
    struct Case {
        uint32_t mask;
        int layer;
        bool included;
    } cases[] = {
        {0xFFFFFFFFu, 0, true},   {0xFFFFFFFFu, 30, true},  {0xFFFFFFFFu, 31, true},  // top bit too
        {0x80000000u, 31, true},  {0x80000000u, 30, false}, {0u, 0, false},
        {1u << 8, 8, true},       {1u << 8, 9, false},      {(1u << 8) | 1u, 0, true},
        {0xFFFFFFFFu, 32, false},  // no layer 32: it does not wrap onto layer 0
        {0xFFFFFFFFu, 40, false}, {0xFFFFFFFFu, -1, false}, {0xFFFFFFFFu, INT_MIN, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cuff::LayerMaskUtils::Includes(c.mask, c.layer), c.included)
            << std::hex << c.mask << " " << c.layer;
    for (int layer = 0; layer < 32; ++layer) {
        EXPECT_TRUE(cuff::LayerMaskUtils::Includes(1u << layer, layer)) << layer;
        EXPECT_FALSE(cuff::LayerMaskUtils::Includes(~(1u << layer), layer)) << layer;
    }
}

TEST(Bezier, QuadPassesThroughItsEnds) {
    Vector3 p0{1, 2, 3}, p1{-4, 10, 0}, p2{6, -2, 8};
    struct Case {
        float t;
        Vector3 expected;
    } cases[] = {
        {0, p0},
        {1, p2},
        {0.5f, p0 * 0.25f + p1 * 0.5f + p2 * 0.25f},
        {2, p0 * 1 + p1 * -4 + p2 * 4},  // not limited to 0..1
        {-1, p0 * 4 + p1 * -4 + p2 * 1},
    };
    for (const auto& c : cases) {
        Vector3 q = cuff::Bezier::Quad(p0, p1, p2, c.t);
        EXPECT_NEAR(q.x, c.expected.x, 1e-5f) << c.t;
        EXPECT_NEAR(q.y, c.expected.y, 1e-5f) << c.t;
        EXPECT_NEAR(q.z, c.expected.z, 1e-5f) << c.t;
    }
    // The ends are exact, so a mover that stops at t = 1 lands on its target.
    EXPECT_EQ(cuff::Bezier::Quad(p0, p1, p2, 0), p0);
    EXPECT_EQ(cuff::Bezier::Quad(p0, p1, p2, 1), p2);
}

}  // namespace
