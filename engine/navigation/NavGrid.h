// NavGrid: a navigation mesh as walkable voxel cells, for builds without Recast (the browser's).
//
// The same bake as Recast's first steps, on the same settings: triangles are rasterised into
// columns of cellSize, a top face is walkable when it is no steeper than maxSlope and an agent
// of agentHeight fits above it, and the walkable area is eroded by agentRadius (whole cells, so
// edges lie the radius in, rounded inward like Recast's). Queries answer with the nearest point
// of a walkable cell's square at its height: within a cell of what the polygon mesh would give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

class NavGrid {
public:
    // False with a reason in *error when the input is bad or nothing walkable is left.
    bool Build(const NavMeshTriangles& input, const NavMeshBuildSettings& settings, std::string* error);

    // Nearest point of a walkable cell to `source`, at most maxDistance away (a true distance).
    bool SamplePosition(const Vector3& source, float maxDistance, NavMeshHit& hit) const;

    int WalkableCells() const { return walkable_; }

private:
    struct Surface {
        float height;
        bool walkable;
    };
    // Surfaces of column (x, z) are surfaces_[start_[i] .. start_[i + 1]), lowest first.
    int Index(int x, int z) const { return z * width_ + x; }

    float cell_ = 0.25f;
    float originX_ = 0, originZ_ = 0;
    int width_ = 0, depth_ = 0;
    std::vector<uint32_t> start_;
    std::vector<Surface> surfaces_;
    int walkable_ = 0;
};

}  // namespace engine
