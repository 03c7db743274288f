// ProjectileUtils: the launch velocity is checked by flying it — the trajectory is integrated
// under the same gravity and must pass through the target — plus the unreachable and degenerate
// aims, which give no speed instead of a NaN, and the scene's gravity as the default.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "util/ProjectileUtils.h"

using engine::Vector3;
namespace PU = cuff::ProjectileUtils;

namespace {

// Closest approach of the flight to `target`, stepping with constant gravity (exact per step).
float MissDistance(Vector3 p, Vector3 v, const Vector3& target, float gravityY) {
    const float dt = 1e-4f;
    const Vector3 g{0, gravityY, 0};
    float best = Vector3::Distance(p, target);
    for (int i = 0; i < 200000; ++i) {
        p += v * dt + g * (0.5f * dt * dt);
        v += g * dt;
        best = std::min(best, Vector3::Distance(p, target));
        if (p.y < target.y - 50) break;
    }
    return best;
}

TEST(ProjectileUtils, LaunchVelocityReachesTheTarget) {
    struct Case {
        Vector3 start, end;
        float angle, gravityY;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 45, -9.81f},  {{0, 0, 0}, {0, 0, 25}, 30, -9.81f},  // down the track
        {{2, 1, -3}, {-6, 1, 9}, 60, -9.81f},  // diagonal, away from the origin
        {{0, 0, 0}, {5, 4, 5}, 55, -9.81f},    // up onto a ledge
        {{0, 10, 0}, {12, 0, 3}, 20, -9.81f},  // down from a height
        {{0, 10, 0}, {8, 0, 0}, -10, -9.81f},  // thrown downwards
        {{0, 0, 0}, {10, 0, 0}, 45, -20.0f},   // stronger gravity
    };
    for (const auto& c : cases) {
        Vector3 v = PU::GetVelocity(c.start, c.end, c.angle, c.gravityY);
        ASSERT_GT(v.magnitude(), 0) << c.end.x << "," << c.end.y << "," << c.end.z;
        // Launched at the asked elevation.
        float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
        EXPECT_NEAR(std::atan2(v.y, horizontal) * 57.29578f, c.angle, 1e-3f);
        float reach = Vector3::Distance(c.start, c.end);
        EXPECT_LT(MissDistance(c.start, v, c.end, c.gravityY), 1e-3f * reach + 1e-3f)
            << "to " << c.end.x << "," << c.end.y << "," << c.end.z << " at " << c.angle;
    }
}

TEST(ProjectileUtils, KnownThrow) {
    Vector3 start{0, 0, 0}, end{10, 0, 0};
    EXPECT_NEAR(PU::CalculateSpeedFromAngle(start, end, 45, -9.81f), std::sqrt(98.1f), 1e-4f);
    Vector3 v = PU::GetVelocity(start, end, 45, -9.81f);
    EXPECT_NEAR(v.x, 7.004f, 1e-3f);
    EXPECT_NEAR(v.y, 7.004f, 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-6f);
    // The speed is split along the horizontal direction to the target.
    Vector3 turned = PU::ConvertSpeedToVector3({1, 0, 1}, {1, 5, -7}, 10, 30);
    EXPECT_NEAR(turned.x, 0, 1e-5f);
    EXPECT_NEAR(turned.y, 5, 1e-5f);
    EXPECT_NEAR(turned.z, -8.660254f, 1e-5f);
}

TEST(ProjectileUtils, NoSpeedWhereNoThrowArrives) {
    struct Case {
        const char* name;
        Vector3 start, end;
        float angle, gravityY;
    } cases[] = {
        {"above the launch line", {0, 0, 0}, {1, 5, 0}, 10, -9.81f},
        {"on the launch line", {0, 0, 0}, {1, 1, 0}, 45, -9.81f},
        {"same point", {3, 2, 1}, {3, 2, 1}, 45, -9.81f},
        {"straight above", {0, 0, 0}, {0, 5, 0}, 45, -9.81f},
        {"straight below", {0, 5, 0}, {0, 0, 0}, 45, -9.81f},
        {"no gravity", {0, 0, 0}, {10, 0, 0}, 45, 0},
        {"gravity pulling up", {0, 0, 0}, {10, 0, 0}, 45, 9.81f},
        {"vertical launch", {0, 0, 0}, {10, 0, 0}, 90, -9.81f},
    };
    for (const auto& c : cases) {
        float speed = PU::CalculateSpeedFromAngle(c.start, c.end, c.angle, c.gravityY);
        EXPECT_EQ(speed, 0.0f) << c.name;
        Vector3 v = PU::GetVelocity(c.start, c.end, c.angle, c.gravityY);
        EXPECT_EQ(v, Vector3::zero()) << c.name;
    }
}

TEST(ProjectileUtils, UsesTheSceneGravity) {
    Vector3 start{0, 0, 0}, end{10, 0, 0};
    {
        engine::World world;
        world.gravity({0, -20, 0});
        EXPECT_FLOAT_EQ(PU::CalculateSpeedFromAngle(start, end, 45),
                        PU::CalculateSpeedFromAngle(start, end, 45, -20));
        EXPECT_EQ(PU::GetVelocity(start, end, 45), PU::GetVelocity(start, end, 45, -20));
    }
    // Without a world, standard gravity.
    EXPECT_FLOAT_EQ(PU::CalculateSpeedFromAngle(start, end, 45), std::sqrt(98.1f));
}

}  // namespace
