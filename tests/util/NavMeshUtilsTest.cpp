// NavMeshUtils.RandomPoint over a baked floor: points land on the mesh near the centre; away from
// any mesh it gives up after 30 draws with (0, 0, 0).
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "util/NavMeshUtils.h"

using engine::Vector3;

namespace {

TEST(NavMeshUtils, RandomPointLandsOnTheMeshOrGivesUp) {
    engine::World world;
    engine::GameObject* floor = world.CreateGameObject("Floor");
    floor->transform().position({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size({20, 1, 20});
    auto* surface = world.CreateGameObject("Navigation")->AddComponent<engine::NavMeshSurface>();
    surface->BakeNow();
    ASSERT_TRUE(surface->data());

    engine::Random::InitState(4);
    for (int i = 0; i < 50; ++i) {
        Vector3 p{1, 1, 1};
        ASSERT_TRUE(cuff::NavMeshUtils::RandomPoint({2, 0, -3}, 4, p));
        EXPECT_NEAR(p.y, 0, 0.06f);  // on the floor's top
        // Within the sampling sphere plus the 1-unit snap.
        EXPECT_LE(Vector3::Distance(p, {2, 0, -3}), 4 + 1 + 1e-3f);
        engine::NavMeshHit hit;
        EXPECT_TRUE(engine::NavMesh::SamplePosition(p, hit, 0.01f));
    }

    // Far above the floor: 30 misses, each one sphere draw, then the zero vector.
    engine::Random::InitState(8);
    Vector3 p{1, 1, 1};
    EXPECT_FALSE(cuff::NavMeshUtils::RandomPoint({0, 50, 0}, 3, p));
    EXPECT_EQ(p, Vector3::zero());
    float next = engine::Random::value();
    engine::Random::InitState(8);
    for (int i = 0; i < 30; ++i) engine::Random::insideUnitSphere();
    EXPECT_EQ(engine::Random::value(), next);
}

}  // namespace
