// The walkable-cell bake (the browser build's navigation mesh) against the Recast one on the same
// grounds: the same places found and missed, the same points to within a cell, and the same
// reasons when nothing can be baked.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/navigation/NavGrid.h"
#include "engine/navigation/NavMeshData.h"

// Named, not anonymous: the suite builds in one unity batch with NavMeshTest.cpp.
namespace navgrid_test {

using namespace engine;

void AddBox(NavMeshTriangles& t, Vector3 min, Vector3 max) {
    Vector3 k[8];
    for (int i = 0; i < 8; ++i) k[i] = {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
    t.AddBox(k);
}

struct Ground {
    const char* name;
    NavMeshTriangles triangles;
    NavMeshBuildSettings settings;
};

std::vector<Ground> Grounds() {
    std::vector<Ground> g(4);
    g[0].name = "floor with a raised block";
    AddBox(g[0].triangles, {-5, -1, -5}, {5, 0, 5});
    AddBox(g[0].triangles, {-5, 0, 3}, {5, 2, 5});
    g[1].name = "floor under a low ceiling";
    AddBox(g[1].triangles, {-5, -1, -5}, {5, 0, 5});
    AddBox(g[1].triangles, {-5, 1, 0}, {5, 1.5f, 5});
    g[2].name = "wide agent on a strip with a step";
    AddBox(g[2].triangles, {-2, -1, -8}, {2, 0, 8});
    AddBox(g[2].triangles, {-2, 0, 2}, {2, 0.3f, 8});
    g[2].settings.agentRadius = 0.8f;
    g[3].name = "two floors apart";
    AddBox(g[3].triangles, {-6, -1, -3}, {-1, 0, 3});
    AddBox(g[3].triangles, {1, 0.5f, -3}, {6, 1, 3});
    return g;
}

TEST(NavGrid, FindsWhatTheRecastMeshFinds) {
    for (const Ground& g : Grounds()) {
        std::string error;
        auto recast = NavMeshData::Build(g.triangles, g.settings, &error);
        ASSERT_TRUE(recast) << g.name << ": " << error;
        NavGrid grid;
        ASSERT_TRUE(grid.Build(g.triangles, g.settings, &error)) << g.name << ": " << error;
        EXPECT_GT(grid.WalkableCells(), 0);
        const float maxDistance = 1.0f;
        int compared = 0;
        for (float y : {0.3f, 1.2f, 2.5f})
            for (float z = -9; z <= 9; z += 0.45f)
                for (float x = -7; x <= 7; x += 0.45f) {
                    Vector3 p{x, y, z};
                    NavMeshHit a, b;
                    bool inRecast = recast->SamplePosition(p, maxDistance, a);
                    bool inGrid = grid.SamplePosition(p, maxDistance, b);
                    if (inRecast && inGrid) {
                        ++compared;
                        EXPECT_NEAR(a.distance, b.distance, 0.4f) << g.name << " at " << x << ", " << y << ", " << z;
                        // The same point, unless two places are about as near (a corner between floors).
                        if (std::fabs(a.distance - b.distance) > 0.1f) {
                            EXPECT_LT(Vector3::Distance(a.position, b.position), 0.4f)
                                << g.name << " at " << x << ", " << y << ", " << z;
                        }
                    } else if (inRecast != inGrid) {
                        // Only at the edge of the search distance, where a cell's rounding decides.
                        float d = inRecast ? a.distance : b.distance;
                        EXPECT_GT(d, maxDistance - 0.4f) << g.name << " at " << x << ", " << y << ", " << z
                                                         << (inRecast ? ": only Recast" : ": only the grid");
                    }
                }
        EXPECT_GT(compared, 100) << g.name;
    }
}

TEST(NavGrid, GivesTheSameReasonsWhenNothingBakes) {
    NavMeshTriangles none, narrow, badIndex;
    AddBox(narrow, {-0.2f, -1, -5}, {0.2f, 0, 5});
    AddBox(badIndex, {-1, -1, -1}, {1, 0, 1});
    badIndex.indices.back() = 999;
    const struct {
        const char* name;
        const NavMeshTriangles& ground;
        const char* error;
    } cases[] = {
        {"nothing", none, "no ground to bake"},
        {"narrower than the agent", narrow, "nothing walkable for an agent of this size"},
        {"an index out of range", badIndex, "a triangle index is out of range"},
    };
    for (const auto& c : cases) {
        NavGrid grid;
        std::string error;
        EXPECT_FALSE(grid.Build(c.ground, NavMeshBuildSettings{}, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        NavMeshHit hit;
        EXPECT_FALSE(grid.SamplePosition({0, 0, 0}, 5, hit)) << c.name;
    }
}

}  // namespace navgrid_test
