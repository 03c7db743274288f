// Navigation meshes baked from small grounds: nearest points on, beside and far from the mesh, the
// agent's radius keeping it off the rim, steep and low places left out, and the scene component
// baking only the solid boxes of its layers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"

namespace {

using namespace engine;

// An axis-aligned box as triangles.
void AddBox(NavMeshTriangles& t, Vector3 min, Vector3 max) {
    Vector3 k[8];
    for (int i = 0; i < 8; ++i) k[i] = {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
    t.AddBox(k);
}

std::unique_ptr<NavMeshData> Bake(const NavMeshTriangles& t) {
    std::string error;
    auto mesh = NavMeshData::Build(t, NavMeshBuildSettings{}, &error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

TEST(NavMesh, SamplesTheNearestWalkablePoint) {
    NavMeshTriangles t;
    AddBox(t, {-5, -1, -5}, {5, 0, 5});
    AddBox(t, {-5, 0, 3}, {5, 2, 5});  // a raised block: its top is walkable, its sides are not
    auto mesh = Bake(t);
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->PolygonCount(), 0);
    struct Case {
        const char* name;
        Vector3 source;
        float maxDistance;
        bool hit;
        Vector3 expect;  // when hit
        float tolerance;
    } cases[] = {
        {"above the floor", {1, 0.5f, -1}, 1.0f, true, {1, 0, -1}, 0.15f},
        {"just under the floor top", {-2, -0.3f, 0}, 1.0f, true, {-2, 0, 0}, 0.15f},
        {"on the block", {0, 2.4f, 4}, 1.0f, true, {0, 2, 4}, 0.15f},
        {"high above the floor", {0, 3, -2}, 1.0f, false, {}, 0},
        {"the same point from further", {0, 3, -2}, 3.5f, true, {0, 0, -2}, 0.15f},
        {"beside the floor, near", {5.0f, 0, 0}, 1.0f, true, {4.45f, 0, 0}, 0.3f},  // the rim less the radius
        {"beside the floor, far", {8, 0, 0}, 1.0f, false, {}, 0},
        {"below the floor", {0, -3, 0}, 1.0f, false, {}, 0},
        {"no distance at all", {1, 0.5f, -1}, 0.0f, false, {}, 0},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        bool found = mesh->SamplePosition(c.source, c.maxDistance, hit);
        EXPECT_EQ(found, c.hit) << c.name;
        if (!found || !c.hit) continue;
        EXPECT_NEAR(hit.position.x, c.expect.x, c.tolerance) << c.name;
        EXPECT_NEAR(hit.position.y, c.expect.y, c.tolerance) << c.name;
        EXPECT_NEAR(hit.position.z, c.expect.z, c.tolerance) << c.name;
        EXPECT_LE(hit.distance, c.maxDistance) << c.name;
        EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, c.source), 1e-4f) << c.name;
    }
}

TEST(NavMesh, LeavesOutWhatAnAgentCannotStandOn) {
    struct Case {
        const char* name;
        NavMeshTriangles ground;
        const char* error;  // the reason the bake gives, or null when it bakes
    };
    Case cases[3];
    cases[0].name = "nothing";
    cases[0].error = "no ground to bake";
    // A 60-degree slab is too steep for the default 45-degree agent.
    cases[1].name = "too steep";
    {
        float c = std::cos(1.0472f), s = std::sin(1.0472f);
        Vector3 k[8];
        for (int i = 0; i < 8; ++i) {
            float x = i & 1 ? 3 : -3, y = i & 2 ? 0 : -0.5f, z = i & 4 ? 3 : -3;
            k[i] = {x, y * c + z * s, -y * s + z * c};
        }
        cases[1].ground.AddBox(k);
    }
    cases[1].error = "nothing walkable for an agent of this size";
    // A floor narrower than the agent's diameter erodes away.
    cases[2].name = "narrower than the agent";
    AddBox(cases[2].ground, {-0.2f, -1, -5}, {0.2f, 0, 5});
    cases[2].error = "nothing walkable for an agent of this size";
    for (const Case& c : cases) {
        std::string error;
        auto mesh = NavMeshData::Build(c.ground, NavMeshBuildSettings{}, &error);
        EXPECT_FALSE(mesh) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // Under a low ceiling there is no room to stand: only the open part of the floor is mesh.
    NavMeshTriangles t;
    AddBox(t, {-5, -1, -5}, {5, 0, 5});
    AddBox(t, {-5, 1, 0}, {5, 1.5f, 5});  // 1 m of headroom for a 1.8 m agent
    auto mesh = Bake(t);
    ASSERT_TRUE(mesh);
    NavMeshHit hit;
    EXPECT_TRUE(mesh->SamplePosition({0, 0.2f, -3}, 0.5f, hit));
    EXPECT_FALSE(mesh->SamplePosition({0, 0.2f, 3}, 0.5f, hit));
}

TEST(NavMesh, AgentRadiusKeepsPointsOffTheRim) {
    NavMeshTriangles t;
    AddBox(t, {-5, -1, -5}, {5, 0, 5});
    NavMeshBuildSettings wide;
    wide.agentRadius = 1.0f;
    std::string error;
    auto mesh = NavMeshData::Build(t, wide, &error);
    ASSERT_TRUE(mesh) << error;
    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({4.8f, 0, 0}, 1.5f, hit));
    EXPECT_LE(hit.position.x, 4.0f);
    EXPECT_GE(hit.position.x, 3.5f);
    EXPECT_FALSE(mesh->SamplePosition({4.8f, 0, 0}, 0.7f, hit));
}

TEST(NavMesh, SurfaceBakesTheSolidBoxesOfItsLayers) {
    World world;
    world.layers().SetName(8, "Ground");
    auto box = [&](const char* name, int layer, Vector3 pos, Vector3 size, bool trigger) {
        GameObject* go = world.CreateGameObject(name);
        go->layer(layer);
        go->transform().position(pos);
        auto* c = go->AddComponent<BoxCollider>();
        c->size(size);
        c->isTrigger(trigger);
        return go;
    };
    box("Floor", 8, {0, -0.5f, 0}, {10, 1, 10}, false);
    // A scaled, turned piece: its collider's world pose is what counts.
    GameObject* turned = box("Turned", 8, {0, -0.5f, 30}, {1, 1, 1}, false);
    turned->transform().localScale({4, 1, 20});
    turned->transform().rotation(Quaternion::Euler(0, 90, 0));
    box("Other layer", 0, {0, -0.5f, 60}, {10, 1, 10}, false);
    box("Trigger", 8, {0, -0.5f, 90}, {10, 1, 10}, true);

    GameObject* nav = world.CreateGameObject("Navigation");
    auto* surface = nav->AddComponent<NavMeshSurface>();
    surface->layers = {"Ground", "NoSuchLayer"};
    surface->BakeNow();
    ASSERT_TRUE(surface->data());

    struct Case {
        Vector3 at;
        bool hit;
    } cases[] = {
        {{0, 0.3f, 0}, true},    // the floor
        {{8, 0.3f, 30}, true},   // the turned piece reaches 10 m along x
        {{0, 0.3f, 38}, false},  // ... and 2 m along z only
        {{0, 0.3f, 60}, false},  // another layer
        {{0, 0.3f, 90}, false},  // a trigger volume is no ground
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.at, hit, 1.0f), c.hit) << c.at.x << "," << c.at.z;
    }
    // A disabled surface answers nothing.
    surface->enabled(false);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0.3f, 0}, hit, 1.0f));
    EXPECT_FALSE(hit.hit);
}

}  // namespace
