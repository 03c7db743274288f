// VectorUtils: angle and length edits, inclusive range draws (int and float, either order, at the
// ends of int), and range fractions including a range whose ends are equal.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "engine/core/Random.h"
#include "util/VectorUtils.h"

using engine::Vector2;
using engine::Vector2Int;
namespace VU = cuff::VectorUtils;

namespace {

constexpr float kPi = 3.14159265f;

TEST(VectorUtils, AnglesOfVectors) {
    struct Case {
        Vector2 v;
        float rad;
    } cases[] = {
        {{1, 0}, 0},       {{0, 1}, kPi / 2},        {{-1, 0}, kPi}, {{0, -1}, -kPi / 2},
        {{1, 1}, kPi / 4}, {{-1, -1}, -3 * kPi / 4}, {{0, 0}, 0},  // the zero vector points along +x
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(VU::GetRad(c.v), c.rad, 1e-6f) << c.v.x << "," << c.v.y;
        EXPECT_NEAR(VU::GetDeg(c.v), c.rad * 57.29578f, 1e-4f) << c.v.x << "," << c.v.y;
    }
}

TEST(VectorUtils, LengthAndDirectionEdits) {
    enum Op { SetMag, ClampMag, SetRad, SetDeg, SetRadMag };
    struct Case {
        const char* name;
        Op op;
        Vector2 v;
        float a, b;
        Vector2 expected;
    } cases[] = {
        {"SetMag keeps direction", SetMag, {3, 4}, 10, 0, {6, 8}},
        {"SetMag of zero points along +x", SetMag, {0, 0}, 2, 0, {2, 0}},
        {"ClampMag shortens a long vector", ClampMag, {3, 4}, 2.5f, 0, {1.5f, 2}},
        {"ClampMag leaves a short vector", ClampMag, {3, 4}, 7, 0, {3, 4}},
        {"ClampMag of zero stays zero", ClampMag, {0, 0}, 2, 0, {0, 0}},
        {"ClampMag with a negative limit gives zero", ClampMag, {3, 4}, -1, 0, {0, 0}},
        {"SetRad keeps length", SetRad, {3, 4}, kPi, 0, {-5, 0}},
        {"SetRad of zero stays zero", SetRad, {0, 0}, 1, 0, {0, 0}},
        {"SetDeg keeps length", SetDeg, {0, 2}, -90, 0, {0, -2}},
        {"SetRadMag ignores the old vector", SetRadMag, {3, 4}, kPi / 2, 3, {0, 3}},
    };
    for (const auto& c : cases) {
        Vector2 v = c.v;
        switch (c.op) {
            case SetMag:
                VU::SetMag(v, c.a);
                break;
            case ClampMag:
                VU::ClampMag(v, c.a);
                break;
            case SetRad:
                VU::SetRad(v, c.a);
                break;
            case SetDeg:
                VU::SetDeg(v, c.a);
                break;
            case SetRadMag:
                VU::SetRadMag(v, c.a, c.b);
                break;
        }
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.name;
    }
    // Within the limit the vector is untouched to the bit, not recomputed through its angle.
    Vector2 v{0.1f, 0.7f};
    VU::ClampMag(v, 1);
    EXPECT_EQ(v, Vector2(0.1f, 0.7f));
}

TEST(VectorUtils, IntRangeDrawsEveryValueFromEndToEnd) {
    struct Case {
        Vector2Int range;
        std::set<int> values;
    } cases[] = {
        {{3, 5}, {3, 4, 5}},
        {{5, 3}, {3, 4, 5}},  // ends given the other way round
        {{7, 7}, {7}},
        {{-2, 0}, {-2, -1, 0}},
        {{INT_MAX - 1, INT_MAX}, {INT_MAX - 1, INT_MAX}},  // upper end + 1 would overflow
        {{INT_MIN, INT_MIN + 1}, {INT_MIN, INT_MIN + 1}},
    };
    engine::Random::InitState(42);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 500; ++i) seen.insert(VU::Random(c.range));
        EXPECT_EQ(seen, c.values) << c.range.x << ".." << c.range.y;
    }
    // The whole int range: nothing overflows (the sanitizer build watches) and both halves come up.
    std::set<bool> signs;
    for (int i = 0; i < 100; ++i) signs.insert(VU::Random(Vector2Int(INT_MIN, INT_MAX)) < 0);
    EXPECT_EQ(signs.size(), 2u);
}

TEST(VectorUtils, FloatRangeDrawsStayWithinTheEnds) {
    struct Case {
        Vector2 range;
        float lo, hi;
    } cases[] = {
        {{3, 5}, 3, 5},
        {{5, 3}, 3, 5},
        {{-1, 1}, -1, 1},
        {{2.5f, 2.5f}, 2.5f, 2.5f},
        {{-1e-8f, 3e7f}, -1e-8f, 3e7f},
    };
    engine::Random::InitState(7);
    for (const auto& c : cases) {
        float min = c.hi, max = c.lo;
        for (int i = 0; i < 2000; ++i) {
            float r = VU::Random(c.range);
            ASSERT_GE(r, c.lo);
            ASSERT_LE(r, c.hi);
            min = std::min(min, r);
            max = std::max(max, r);
        }
        // Spread over the range, not stuck at one end.
        EXPECT_LE(min, c.lo + (c.hi - c.lo) * 0.01f) << c.range.x << ".." << c.range.y;
        EXPECT_GE(max, c.hi - (c.hi - c.lo) * 0.01f) << c.range.x << ".." << c.range.y;
    }
}

TEST(VectorUtils, PercentOfAndPercentBy) {
    struct Case {
        Vector2 range;
        float value, percent;
    } cases[] = {
        {{10, 20}, 25, 1.5f}, {{10, 20}, 5, -0.5f}, {{10, 20}, 15, 0.5f},
        {{10, 20}, 10, 0},    {{20, 10}, 15, 0.5f},  // a reversed range counts from its x
        {{-4, 4}, 2, 0.75f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(VU::PercentOf(c.range, c.value), c.percent) << c.value;
        EXPECT_FLOAT_EQ(VU::PercentBy(c.range, c.percent), c.value) << c.percent;
    }
}

TEST(VectorUtils, PercentOfARangeWithEqualEndsIsZero) {
    for (float value : {-1.0f, 3.0f, 3.5f, 1e30f}) {
        float p = VU::PercentOf(Vector2(3, 3), value);
        EXPECT_EQ(p, 0.0f) << value;
        // Fed on, it still gives a usable point.
        EXPECT_EQ(VU::PercentBy(Vector2(3, 3), p), 3.0f);
    }
}

}  // namespace
