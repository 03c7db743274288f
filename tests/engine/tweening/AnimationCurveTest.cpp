// AnimationCurve: presets, Hermite segments with tangents, clamping and key order.
#include <gtest/gtest.h>

#include <limits>

#include "engine/tweening/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

// Evaluates keyframe curves at chosen times and compares the results with values worked out by
// hand. It covers the key range and its ends, then key insertion, then wrap modes outside the
// range, and last the trip through the JSON field reader and writer. A keyframe literal lists
// time, value, in tangent and out tangent, in that order. Tables of cases name their row through
// SCOPED_TRACE, so a failure shows which one broke.
TEST(AnimationCurve, PresetsAndClamping) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    // Linear mid: 1.5 is a quarter of the way from 1 to 3, so 10 + 0.25 * 10 = 12.5. Ease in-out
    // quarter: 3 * 0.0625 - 2 * 0.015625 = 0.15625. Tangent bump: 2 * (0.125 - 0.5 + 0.5) = 0.25.
    // In the step row an infinite out tangent makes the segment hold its left value, 1, until the
    // next key.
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
    // AddKey returns the index the new key takes in sorted order: time 1 lands between 0 and 2 at
    // index 1, and time 3 goes to the end at index 3.
    EXPECT_EQ(curve.AddKey(1.0f, 5.0f), 1);
    EXPECT_EQ(curve.AddKey(3.0f, 0.0f), 3);
    ASSERT_EQ(curve.length(), 4);
    // The strict comparison also rules out two keys at the same time.
    for (int i = 1; i < curve.length(); ++i) EXPECT_LT(curve.keys()[i - 1].time, curve.keys()[i].time);
    // Each segment passes through its keys.
    for (const Keyframe& k : curve.keys()) EXPECT_FLOAT_EQ(curve.Evaluate(k.time), k.value);
}

}  // namespace

namespace {

using engine::WrapMode;

TEST(AnimationCurve, WrapModesBeforeAndAfterTheKeys) {
    // A ramp from 0 at t = 1 to 10 at t = 3 (a slope of 5 per second).
    auto ramp = [](WrapMode pre, WrapMode post) {
        AnimationCurve c = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 10.0f);
        c.preWrapMode = pre;
        c.postWrapMode = post;
        return c;
    };
    struct Case {
        const char* name;
        WrapMode pre, post;
        float time, expected;
    };
    // The period is the span, 3 - 1 = 2. Loop takes both 3.5 and 7.5 back to 1.5, giving 5 * 0.5 =
    // 2.5, and takes 0.5 forward to 2.5, giving 7.5. Ping-pong mirrors 3.5 about the last key to
    // 2.5, giving 7.5. It takes 5.5 back a full there-and-back cycle of 4 to 1.5, and mirrors 0.5
    // about the first key to 1.5; both give 2.5.
    const Case cases[] = {
        {"clamp after", WrapMode::Clamp, WrapMode::Clamp, 9.0f, 10.0f},
        {"clamp before", WrapMode::Clamp, WrapMode::Clamp, -9.0f, 0.0f},
        {"loop after", WrapMode::Clamp, WrapMode::Loop, 3.5f, 2.5f},
        {"loop two passes on", WrapMode::Clamp, WrapMode::Loop, 7.5f, 2.5f},
        {"loop before", WrapMode::Loop, WrapMode::Clamp, 0.5f, 7.5f},
        {"ping-pong after runs back", WrapMode::Clamp, WrapMode::PingPong, 3.5f, 7.5f},
        {"ping-pong second pass forward again", WrapMode::Clamp, WrapMode::PingPong, 5.5f, 2.5f},
        {"ping-pong before", WrapMode::PingPong, WrapMode::Clamp, 0.5f, 2.5f},
        {"inside ignores the modes", WrapMode::Loop, WrapMode::PingPong, 2.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ramp(c.pre, c.post).Evaluate(c.time), c.expected, 1e-4f);
    }
    // One key (no span) holds its value whatever the mode.
    AnimationCurve single({{1.0f, 4.0f, 0.0f, 0.0f}});
    single.postWrapMode = WrapMode::Loop;
    EXPECT_FLOAT_EQ(single.Evaluate(5.0f), 4.0f);
}

}  // namespace

#include "engine/io/SceneLoader.h"

namespace {

// A component with a lone curve field, enough to send a curve through the generic reader and
// writer. Reflect ties the JSON name to the member.
struct CurveHolder : engine::Component {
    AnimationCurve curve;
    static void Reflect(engine::TypeBuilder<CurveHolder>& t) { t.Field("curve", &CurveHolder::curve); }
};

TEST(AnimationCurve, ReadAndWrittenByDataFiles) {
    const engine::TypeInfo* info = engine::RegisterType<CurveHolder>("CurveHolder");
    CurveHolder h;
    std::string error;
    // Keys out of order in the file still make a sorted curve.
    ASSERT_TRUE(engine::ReadFieldsJson(h, *info,
                                       R"({"curve": {"keys": [{"time": 1, "value": 2}, {"time": 0, "value": 0,
                                           "outTangent": 2, "inTangent": 2}], "postWrapMode": "Loop"}})",
                                       error))
        << error;
    ASSERT_EQ(h.curve.length(), 2);
    EXPECT_EQ(h.curve.keys()[0].time, 0.0f);
    EXPECT_EQ(h.curve.postWrapMode, WrapMode::Loop);
    // preWrapMode is absent from the JSON, so it keeps its default.
    EXPECT_EQ(h.curve.preWrapMode, WrapMode::Clamp);
    // Looping over a span of 1 brings 1.25 back to 0.25, so the two must agree whatever the shape
    // between the keys.
    EXPECT_NEAR(h.curve.Evaluate(1.25f), h.curve.Evaluate(0.25f), 1e-6f);

    // What is written reads back as the same curve.
    CurveHolder back;
    ASSERT_TRUE(engine::ReadFieldsJson(back, *info, engine::WriteFieldsJson(h, *info), error)) << error;
    ASSERT_EQ(back.curve.length(), 2);
    // One time lies before the keys, two between them and one after, so the round trip has to
    // preserve the tangents and both wrap modes.
    for (float t : {-0.5f, 0.3f, 0.9f, 1.7f}) EXPECT_FLOAT_EQ(back.curve.Evaluate(t), h.curve.Evaluate(t));

    // mentions is text the error must contain: the unknown key, the unknown mode name, or the
    // field whose value has the wrong shape.
    struct Bad {
        const char* json;
        const char* mentions;
    };
    const Bad bad[] = {
        {R"({"curve": {"keys": [{"time": 0, "vaule": 1}]}})", "vaule"},
        {R"({"curve": {"postWrapMode": "Forever"}})", "Forever"},
        {R"({"curve": [0, 1]})", "curve"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.json);
        // A new holder and error string per case keep an earlier message from satisfying the
        // search.
        CurveHolder x;
        std::string e;
        EXPECT_FALSE(engine::ReadFieldsJson(x, *info, b.json, e, "fx.json"));
        EXPECT_NE(e.find(b.mentions), std::string::npos) << e;
    }
}

}  // namespace
