// AnimationCurve: presets, Hermite segments with tangents, clamping and key order.
#include <gtest/gtest.h>

#include <limits>

#include "engine/tweening/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

TEST(AnimationCurve, PresetsAndClamping) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    const Case cases[] = {
        {"empty", AnimationCurve(), 0.5f, 0.0f},
        {"single key", AnimationCurve({{1.0f, 7.0f, 3.0f, 3.0f}}), -4.0f, 7.0f},
        {"constant", AnimationCurve::Constant(0.0f, 1.0f, 2.5f), 0.4f, 2.5f},
        {"linear mid", AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f), 1.5f, 12.5f},
        {"linear before", AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f), 0.0f, 10.0f},
        {"linear after", AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f), 9.0f, 20.0f},
        {"ease in-out mid", AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 4.0f), 1.0f, 2.0f},
        // Flat tangents give smoothstep: 3s^2 - 2s^3 at s = 0.25.
        {"ease in-out quarter", AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.25f, 0.15625f},
        // Leaving at slope 2 and arriving flat at 0: the h10 term alone, 2 * (s^3 - 2s^2 + s).
        {"tangent bump", AnimationCurve({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}), 0.5f, 0.25f},
        // Tangents are per unit of time, so a 2 s segment with slope 1 is still a straight line.
        {"tangent scale", AnimationCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 1.0f, 1.0f}}), 0.5f, 0.5f},
        {"step",
         AnimationCurve(
             {{0.0f, 1.0f, 0.0f, std::numeric_limits<float>::infinity()}, {1.0f, 5.0f, 0.0f, 0.0f}}),
         0.99f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
    }
}

TEST(AnimationCurve, KeysStaySortedWhateverTheOrderTheyArriveIn) {
    AnimationCurve curve({{2.0f, 20.0f, 10.0f, 10.0f}, {0.0f, 0.0f, 10.0f, 10.0f}});
    EXPECT_EQ(curve.AddKey(1.0f, 5.0f), 1);
    EXPECT_EQ(curve.AddKey(3.0f, 0.0f), 3);
    ASSERT_EQ(curve.length(), 4);
    for (int i = 1; i < curve.length(); ++i) EXPECT_LT(curve.keys()[i - 1].time, curve.keys()[i].time);
    // Each segment passes through its keys.
    for (const Keyframe& k : curve.keys()) EXPECT_FLOAT_EQ(curve.Evaluate(k.time), k.value);
}

}  // namespace
