// The engine generator: replayable from a seed, and its ranges keep the promises gameplay relies on
// (int upper end excluded, float ends included, points inside the unit shapes).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"

using namespace engine;

namespace {
// Draws from the engine's one static generator and checks it in two ways: whole sequences are
// compared exactly, while ranges and shapes are checked over thousands of samples. The state is
// shared by the tests, so each of them seeds before its first draw and does not depend on which
// test ran earlier. Draws mixes float, int and vector draws in one sequence, so a change in any of
// the three shows up in the comparison.
std::vector<float> Draws(uint32_t seed, int n) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(Random::value());
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::insideUnitSphere().x);
    }
    return out;
}
}  // namespace

TEST(Random, SameSeedSameSequence) {
    std::vector<float> a = Draws(42, 200);
    EXPECT_EQ(Random::Seed(), 42u);
    EXPECT_EQ(Draws(42, 200), a);  // re-seeding mid-run restarts the sequence
    EXPECT_NE(Draws(43, 200), a);
    EXPECT_NE(Draws(0, 200), Draws(1, 200));  // seed 0 is a seed like any other
}

TEST(Random, CosmeticDrawsLeaveTheGameSequenceAloneAndReplayWithTheSeed) {
    std::vector<float> plain = Draws(42, 50);
    auto interleaved = [](uint32_t seed, std::vector<float>& cosmetic) {
        // One InitState call has to restart both streams: the second run's cosmetic values match
        // the first only if Cosmetic() is reseeded here too.
        Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            // Cosmetic draws sit before and between the game's draws, so if they shared state the
            // very first value() would already differ from the plain run.
            cosmetic.push_back(Random::Cosmetic().Range(-1.0f, 1.0f));
            out.push_back(Random::value());
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            cosmetic.push_back(static_cast<float>(Random::Cosmetic().Range(0, 7)));
            out.push_back(Random::insideUnitSphere().x);
        }
        return out;
    };
    std::vector<float> first, second;
    EXPECT_EQ(interleaved(42, first), plain) << "the game's draws are the same with or without sounds";
    interleaved(42, second);
    EXPECT_EQ(first, second) << "and so are the sounds' variations, seed for seed";
}

TEST(Random, IntRangeExcludesTheUpperEnd) {
    struct Case {
        int a, b;
    };
    Random::InitState(7);
    for (const Case& c : {Case{0, 3}, Case{-3, -1}, Case{10, 11}, Case{-2, 2}}) {
        // One counter per allowed value, indexed by distance from the lower end: for {-3, -1}
        // there are two, -3 in slot 0 and -2 in slot 1.
        std::vector<int> hits(static_cast<size_t>(c.b - c.a), 0);
        // Scaling the draws by the number of values keeps the expected count at 3000 each, so one
        // pair of bounds fits all cases.
        const int n = 3000 * static_cast<int>(hits.size());
        for (int i = 0; i < n; ++i) {
            int v = Random::Range(c.a, c.b);
            // ASSERT rather than EXPECT, because a value out of range would index outside hits.
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            ++hits[static_cast<size_t>(v - c.a)];
        }
        // Every value comes up, and none is favoured badly.
        for (int h : hits) {
            EXPECT_GT(h, 2500) << c.a << ".." << c.b;
            EXPECT_LT(h, 3500) << c.a << ".." << c.b;
        }
    }
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(INT_MIN, INT_MAX);  // the full span must not overflow
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangesStayInsideTheirEnds) {
    struct Case {
        float a, b;
    };
    Random::InitState(11);
    for (const Case& c : {Case{0, 1}, Case{0.1f, 0.7f}, Case{2, -1}, Case{-1e6f, 1e6f}, Case{3, 3}}) {
        float lo = std::fmin(c.a, c.b), hi = std::fmax(c.a, c.b);
        // Each tracker starts at the opposite end, so the draws have to pull it across the range.
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 20000; ++i) {
            float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::fmin(seenLo, v);
            seenHi = std::fmax(seenHi, v);
        }
        // Spread over the whole range, not a corner of it.
        EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f);
        EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f);
    }
    for (int i = 0; i < 20000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, UnitShapes) {
    Random::InitState(3);
    Vector3 sum;
    for (int i = 0; i < 5000; ++i) {
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f);
        Vector3 s = Random::onUnitSphere();
        ASSERT_NEAR(s.magnitude(), 1.0f, 1e-5f);
        Quaternion q = Random::rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        sum += q * Vector3::forward();
    }
    // Random orientations point forward everywhere: no preferred direction.
    EXPECT_LT((sum / 5000).magnitude(), 0.05f);
}
