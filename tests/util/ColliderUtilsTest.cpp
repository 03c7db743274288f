// ColliderUtils: points drawn in world bounds, the order of the draws under a fixed seed, and a
// rotated box whose bounds reach past the box.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "util/ColliderUtils.h"

using engine::Aabb;
using engine::Vector3;

namespace {

TEST(ColliderUtils, PointsFillTheBounds) {
    struct Case {
        Aabb bounds;
    } cases[] = {
        {{{-1, -2, -3}, {1, 2, 3}}},
        {{{10, 0, 5}, {12, 0, 9}}},  // flat box: y is exactly 0
        {{{4, 4, 4}, {4, 4, 4}}},    // a point
    };
    engine::Random::InitState(11);
    for (const auto& c : cases) {
        Vector3 lo = c.bounds.max, hi = c.bounds.min;
        for (int i = 0; i < 2000; ++i) {
            Vector3 p = cuff::ColliderUtils::RandomPoint(c.bounds);
            for (int k = 0; k < 3; ++k) {
                ASSERT_GE(p[k], c.bounds.min[k]);
                ASSERT_LE(p[k], c.bounds.max[k]);
            }
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        Vector3 size = c.bounds.size();
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(lo[k], c.bounds.min[k] + size[k] * 0.01f);
            EXPECT_GE(hi[k], c.bounds.max[k] - size[k] * 0.01f);
        }
    }
}

TEST(ColliderUtils, DrawsXThenYThenZ) {
    Aabb bounds{{0, 10, 100}, {1, 20, 200}};
    engine::Random::InitState(5);
    Vector3 p = cuff::ColliderUtils::RandomPoint(bounds);
    engine::Random::InitState(5);
    float x = engine::Random::Range(0.0f, 1.0f);
    float y = engine::Random::Range(10.0f, 20.0f);
    float z = engine::Random::Range(100.0f, 200.0f);
    EXPECT_EQ(p, Vector3(x, y, z));
}

TEST(ColliderUtils, RotatedBoxCanYieldPointsOutsideTheBox) {
    // A unit cube turned 45 degrees about y: its bounds are sqrt(2) wide in x and z.
    const float h = std::sqrt(2.0f) / 2;
    Aabb bounds{{-h, -0.5f, -h}, {h, 0.5f, h}};
    engine::Random::InitState(9);
    bool outside = false;
    for (int i = 0; i < 200 && !outside; ++i) {
        Vector3 p = cuff::ColliderUtils::RandomPoint(bounds);
        // In the box's own frame (turned back by 45 degrees).
        float lx = (p.x - p.z) * h, lz = (p.x + p.z) * h;
        outside = std::abs(lx) > 0.5f || std::abs(lz) > 0.5f;
    }
    EXPECT_TRUE(outside);
}

TEST(ColliderUtils, BoxColliderSamplesItsWorldBounds) {
    // A box moved, scaled, turned 45 degrees about y, with an off-centre shape: its world bounds
    // are a square 2 * sqrt(2) wide around (3, 2.5, 0), 1 high.
    engine::World world;
    engine::GameObject* go = world.CreateGameObject("Box");
    go->transform().position({3, 2, 0});
    go->transform().rotation(engine::Quaternion::Euler(0, 45, 0));
    go->transform().localScale({2, 1, 2});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->center({0, 0.5f, 0});
    const float h = std::sqrt(2.0f);
    engine::Random::InitState(3);
    bool outside = false;
    for (int i = 0; i < 500; ++i) {
        Vector3 p = cuff::ColliderUtils::RandomPoint(*box);
        ASSERT_NEAR(p.x, 3, h + 1e-4f);
        ASSERT_NEAR(p.y, 2.5f, 0.5f + 1e-4f);
        ASSERT_NEAR(p.z, 0, h + 1e-4f);
        Vector3 local = go->transform().InverseTransformPoint(p) - box->center();
        outside = outside || std::abs(local.x) > 0.5f || std::abs(local.z) > 0.5f;
    }
    EXPECT_TRUE(outside);  // a corner of the bounds outside the turned box
}

}  // namespace
