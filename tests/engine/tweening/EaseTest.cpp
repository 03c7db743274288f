// Ease: exact ends, known values, the In/Out mirror and which families overshoot.
#include <gtest/gtest.h>

#include <array>

#include "engine/io/SceneLoader.h"
#include "engine/tweening/Ease.h"

using engine::Ease;
using engine::EaseEvaluate;

namespace {

// Checks easing functions mostly by properties that hold across the whole enum, with a table of
// known values for particular ones. At turns an index into an Ease and the loops run up to
// kEaseCount, so the values must be contiguous from 0. The mirror test also depends on their
// order, with Linear first and then groups of three. The last test sends ease names through the
// JSON field reader.
Ease At(int i) { return static_cast<Ease>(i); }

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndRoundTripsItsName) {
    for (int i = 0; i < engine::kEaseCount; ++i) {
        const Ease e = At(i);
        SCOPED_TRACE(std::string(engine::EaseName(e)));
        // The ends are compared exactly, not within a tolerance, so rounding in a formula may not
        // leave an ease just short of 0 or 1.
        EXPECT_EQ(EaseEvaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseEvaluate(e, 1.0f), 1.0f);
        // Out of range clamps rather than extrapolating an overshooting formula.
        EXPECT_EQ(EaseEvaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseEvaluate(e, 2.0f), 1.0f);
        // EaseFromName returns an optional, so an unknown name fails this comparison instead of
        // being dereferenced.
        EXPECT_EQ(engine::EaseFromName(engine::EaseName(e)), e);
    }
    EXPECT_FALSE(engine::EaseFromName("InOutWobble").has_value());
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // An InOut ease at 0.25 is half its In ease at 0.5: for Quad 0.25 / 2 = 0.125, for Cubic 0.125
    // / 2 = 0.0625. InBounce at 0.5 is 1 minus OutBounce at 0.5: 1 - 0.765625 = 0.234375. The
    // three OutBounce times fall on different arcs of its piecewise formula.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},    {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 0.29289322f},  {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutElastic, 0.1f, 1.25f},
        {Ease::OutBounce, 0.2f, 0.3025f},   {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f}, {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

// Families are laid out In, Out, InOut after Linear.
TEST(Ease, OutMirrorsInAndInOutIsSymmetric) {
    // Starting at 1 passes over Linear, and a step of 3 keeps in, in + 1 and in + 2 within one
    // family.
    for (int in = 1; in < engine::kEaseCount; in += 3) {
        const Ease eIn = At(in), eOut = At(in + 1), eInOut = At(in + 2);
        SCOPED_TRACE(std::string(engine::EaseName(eIn)));
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            // Out is In run from the other end. For Quad at t = 0.25, In at 0.75 is 0.5625, and 1
            // - 0.5625 = 0.4375, which is OutQuad at 0.25.
            EXPECT_NEAR(EaseEvaluate(eOut, t), 1.0f - EaseEvaluate(eIn, 1.0f - t), 1e-5f) << "t=" << t;
            EXPECT_NEAR(EaseEvaluate(eInOut, t), 1.0f - EaseEvaluate(eInOut, 1.0f - t), 1e-5f) << "t=" << t;
        }
        EXPECT_NEAR(EaseEvaluate(eInOut, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(Ease, OnlyBackAndElasticLeaveZeroToOneAndTheRestNeverGoBack) {
    for (int i = 0; i < engine::kEaseCount; ++i) {
        const Ease e = At(i);
        SCOPED_TRACE(std::string(engine::EaseName(e)));
        const std::string_view name = engine::EaseName(e);
        // The name's suffix decides what is expected, so a family added later is held to the
        // strict rules unless it is listed here.
        const bool overshoots = name.ends_with("Back") || name.ends_with("Elastic");
        const bool bounces = name.ends_with("Bounce");
        // lo and hi begin at the range's own limits, so they move only when a sample falls outside
        // it.
        float lo = 0.0f, hi = 1.0f, previous = 0.0f;
        bool monotonic = true;
        for (int k = 1; k < 1000; ++k) {
            const float v = EaseEvaluate(e, k / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            monotonic = monotonic && v >= previous - 1e-6f;
            previous = v;
        }
        // EXPECT_EQ checks both directions: Back and Elastic must leave the range, and the others
        // must not. The margin keeps rounding from counting as overshoot.
        EXPECT_EQ(lo < -1e-3f || hi > 1.0f + 1e-3f, overshoots) << "range " << lo << ".." << hi;
        // Bounce stays in range but drops back between bounces, so it is excused from the
        // monotonic check alone.
        if (!overshoots && !bounces) {
            EXPECT_TRUE(monotonic);
        }
    }
    // InOutBack pulls back below 0 in its first half and past 1 in its second.
    EXPECT_LT(EaseEvaluate(Ease::InOutBack, 0.15f), -0.05f);
    EXPECT_GT(EaseEvaluate(Ease::InOutBack, 0.85f), 1.05f);
}

}  // namespace

// Data files name eases; the reflected names must be exactly the names and values code uses, and an
// `Ease` field must read from its name (and reject a misspelt one with the field named).
namespace {
struct EaseHolder : engine::Component {
    engine::Ease easeIn = engine::Ease::Linear;
    static void Reflect(engine::TypeBuilder<EaseHolder>& t) { t.Field("easeIn", &EaseHolder::easeIn); }
};
}  // namespace

TEST(Ease, DataFilesReadEveryEaseByItsName) {
    // The null pointer serves only to select the name table by its type; no Ease object is needed.
    const auto& names = CuffEnumNames(static_cast<engine::Ease*>(nullptr));
    // The size is asserted first because the loop indexes names up to kEaseCount.
    ASSERT_EQ(names.size(), static_cast<size_t>(engine::kEaseCount));
    for (int i = 0; i < engine::kEaseCount; ++i) {
        EXPECT_EQ(names[i].first, engine::EaseName(static_cast<engine::Ease>(i)));
        EXPECT_EQ(names[i].second, i);
    }

    const engine::TypeInfo* info = engine::RegisterType<EaseHolder>("EaseHolder");
    EaseHolder h;
    std::string error;
    ASSERT_TRUE(engine::ReadFieldsJson(h, *info, R"({"easeIn": "InOutBack"})", error)) << error;
    EXPECT_EQ(h.easeIn, engine::Ease::InOutBack);
    // The last argument names the source, and the error must carry it beside the misspelt value.
    EXPECT_FALSE(engine::ReadFieldsJson(h, *info, R"({"easeIn": "OutBackk"})", error, "ui.json"));
    EXPECT_NE(error.find("ui.json"), std::string::npos) << error;
    EXPECT_NE(error.find("OutBackk"), std::string::npos) << error;
}
